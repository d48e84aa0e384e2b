#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The log that ends a bulk load of rows: the rows saved in one box, the rows refused (with their
// reasons) in the other, a count line, and a print of the refused rows. Its callers fill the
// boxes and the count line and then show it modally; "Esci" (or Escape, or the window's close)
// unloads it, so the next use starts again from the texts below.
class frmLogIscrizioni : public QWidget
{
    Q_OBJECT
public:
    // The window, loaded (hidden, with its opening texts) when it is not.
    static frmLogIscrizioni& instance();
    static bool isLoaded();

    // Shows the window modally; returns once the operator left it ("Esci", Escape or its close).
    void mostra();

    void cmdStampa_Click();
    void cmdEsci_Click();

    // The lines of a box, without their line ends.
    static QStringList righe(const QPlainTextEdit* box);
    // Replaces a box's text by the lines, each ended, in one go.
    static void impostaRighe(QPlainTextEdit* box, const QStringList& lines);

    QLabel* lblLog1 = nullptr;
    QPlainTextEdit* txtLogOK = nullptr;
    QLabel* lblLog2 = nullptr;
    QPlainTextEdit* txtLogKO = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsci = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmLogIscrizioni();
    bool m_unloading = false;
};
