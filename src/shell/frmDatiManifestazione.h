#pragma once

#include <QWidget>
#include <array>

class FieldColours;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class StatusPanels;
struct MeetHeaderValues;

// "Dati Manifestazione": creates a meet file from the template ("NUOVA") or rewrites the open
// meet's header ("EDIT"). Shown modally by the main window.
class frmDatiManifestazione : public QWidget
{
    Q_OBJECT
public:
    static frmDatiManifestazione& instance();

    // "NUOVA" or "EDIT"; set by the caller before every opening (the window keeps it).
    QString statoEditManifestazioni;

    // Opening steps: starting values, the code box open only for "NUOVA", the colours.
    void apri();
    // Fills the inputs from the open meet's values (the "EDIT" opening).
    void impostaDaManifestazioneAperta();

    void cmdSalva_Click();
    void cmdEsci_Click();
    void cmdCalendario_Click();
    void cmdWorkDirectory_Click();

    QLineEdit* txtWorkDirectory = nullptr;
    QPushButton* cmdWorkDirectory = nullptr;
    QLineEdit* txtCodMan = nullptr;
    QLineEdit* txtNomeMan = nullptr;
    QLineEdit* txtDataMan = nullptr;
    QPushButton* cmdCalendario = nullptr;
    QLineEdit* txtLuogoMan = nullptr;
    QComboBox* cboVascaMan = nullptr;
    QComboBox* cboNumCorsieMan = nullptr;
    QComboBox* cboCronoMan = nullptr;
    QComboBox* cboLinguaMan = nullptr;
    QComboBox* cboNumGareMan = nullptr;
    std::array<QComboBox*, 9> cboDurata{}; // cboDurata25 .. cboDurata4x200
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdEsci = nullptr;
    StatusPanels* sbStato = nullptr;
    FieldColours* colori = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmDatiManifestazione();
    void build();
    bool isNuova() const;
    bool tasto(QKeyEvent* e);
    // A failed check: the field red with the focus, a beep, the message in panel 2.
    void rifiuta(QWidget* field, const QString& message);
    // Tells when the meet open after a save is not the file `written`, or none is.
    void diciMeetAperto(const QString& written);
    MeetHeaderValues leggiCampi() const;
};
