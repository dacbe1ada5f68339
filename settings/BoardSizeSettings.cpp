#include "BoardSizeSettings.h"

namespace BoardSizeSettings {
namespace {
const char* const Group = "Options";
const char* const WidthKey = "FieldWidth";
const char* const HeightKey = "FieldHeight";

int ReadKey(QSettings& store, const char* key) {
    const QVariant v = store.value(key);
    // A list or other non-text value has no size in it.
    if (!v.isValid() || v.userType() == QMetaType::QStringList ||
        v.userType() == QMetaType::QVariantList)
        return DefaultSize;
    return ParseSize(v.toString());
}

QString& FileStore() {
    static QString path;
    return path;
}
} // namespace

void UseFileStore(const QString& iniPath) {
    FileStore() = iniPath;
}

std::unique_ptr<QSettings> OpenUserStore() {
    std::unique_ptr<QSettings> store;
    if (!FileStore().isEmpty()) {
        store = std::make_unique<QSettings>(FileStore(), QSettings::IniFormat);
    } else {
#ifdef Q_OS_WIN
        // Named by its path: the organisation-only form would put the
        // values under Software\Qvr\OrganizationDefaults.
        store = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Qvr"),
                                            QSettings::NativeFormat);
#else
        store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Qvr"));
#endif
    }
    store->setFallbacksEnabled(false); // never the machine-wide settings
    return store;
}

int ParseSize(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return DefaultSize;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return DefaultSize;
    const int n = text.toInt();
    return (n >= MinSize && n <= MaxSize) ? n : DefaultSize;
}

BoardSize ReadBoardSize(QSettings& store) {
    store.beginGroup(Group);
    BoardSize size{ReadKey(store, WidthKey), ReadKey(store, HeightKey)};
    store.endGroup();
    return size;
}

BoardSize ReadBoardSize() {
    return ReadBoardSize(*OpenUserStore());
}

bool WriteBoardSize(QSettings& store, int w, int h) {
    store.beginGroup(Group);
    store.setValue(WidthKey, QString::number(w));
    store.setValue(HeightKey, QString::number(h));
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

bool WriteBoardSize(int w, int h) {
    return WriteBoardSize(*OpenUserStore(), w, h);
}

} // namespace BoardSizeSettings
