#pragma once

#include <QWidget>

class QPlainTextEdit;

// "Aggiornamenti": the release notes, newest version first.
class frmVersione : public QWidget
{
    Q_OBJECT
public:
    static frmVersione& instance();

    QPlainTextEdit* txtNote = nullptr;

private:
    frmVersione();
};
