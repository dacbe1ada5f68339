#pragma once

class QWidget;

// What the options dialog needs of the window that opens it: the board
// size of the next game, and a new game once a size is accepted.
class OptionsOwner {
public:
    virtual QWidget& OwnerWindow() = 0;
    virtual int FieldWidth() const = 0;
    virtual int FieldHeight() const = 0;
    virtual void SetFieldWidth(int w) = 0;
    virtual void SetFieldHeight(int h) = 0;
    virtual void mnuGameNew_Click() = 0;

protected:
    ~OptionsOwner() = default;
};
