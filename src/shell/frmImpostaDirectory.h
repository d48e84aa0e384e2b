#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// "Imposta cartelle di lavoro": the main registry, meets and document-template folders.
// Salva only sets the values; the main window then writes the settings and starts again.
class frmImpostaDirectory : public QWidget
{
    Q_OBJECT
public:
    static frmImpostaDirectory& instance();

    // Opening steps: each box shows its folder.
    void apri();

    void cmdWorkDirectoryPrincipale_Click();
    void cmdWorkDirectory_Click();
    void cmdWorkDirectoryDot_Click();
    void cmdSalva_Click();
    void cmdAnnulla_Click();

    QPushButton* cmdWorkDirectoryPrincipale = nullptr;
    QLineEdit* txtWorkDirectoryPrincipale = nullptr;
    QPushButton* cmdWorkDirectory = nullptr;
    QLineEdit* txtWorkDirectory = nullptr;
    QPushButton* cmdWorkDirectoryDot = nullptr;
    QLineEdit* txtWorkDirectoryDot = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    frmImpostaDirectory();
    static void pick(QLineEdit* box, const QString& pattern);
};
