#include "FileErrorText.h"

#include <cerrno>

QString FileErrorText(const ScoreFileStatus& status) {
    switch (status.error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case ENOENT:
        return QStringLiteral("папка не найдена");
    case EISDIR:
        return QStringLiteral("на месте файла находится папка");
    case ScoreFileStatus::NotAFile:
        return QStringLiteral("на месте файла находится не файл, а устройство или канал");
    case EROFS:
        return QStringLiteral("диск защищён от записи");
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case ScoreFileStatus::QuotaExceeded:
        return QStringLiteral("превышена дисковая квота");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case ELOOP:
        return QStringLiteral("ссылки на файл замкнуты в кольцо");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    default:
        return QString::fromLocal8Bit(status.reason.c_str());
    }
}
