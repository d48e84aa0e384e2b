#pragma once

#include <QWidget>
#include <memory>

class ClubBoxes;
class FieldColours;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// "Atleti" (quick): adds one athlete for a code the meet lacks, without leaving the entry being
// typed. Modal, no list, no modes, no status bar; a failed check shows only a red field and a beep.
class frmAtletiManNew : public QWidget
{
    Q_OBJECT
public:
    enum class Esito {
        Salvato,   // the athlete was stored
        Annullato, // "Annulla" or Esc: the caller empties its code box
        Chiuso     // the close box: nothing stored, the caller's box left as it was
    };

    static frmAtletiManNew& instance();

    // Shows the window modally for the code as the caller holds it (stored unchanged) and says
    // how it ended.
    static Esito aggiungiAtleta(const QString& codAtl);

    void pulisciCampi();
    void bloccaCampi(bool blocca);
    void impostaBottoni();

    void cmdSalva_Click();
    void cmdAnnulla_Click();
    // Leaving the boxes.
    void txtCognome_Validate();
    void txtNome_Validate();
    void txtAnno_Validate();
    void trovaSocietaDaCodice();
    void trovaSocietaDaNome();

    bool isRosso(QWidget* field) const;

    QLineEdit* txtCodAtl = nullptr;
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtNome = nullptr;
    QComboBox* cboSesso = nullptr;
    QLineEdit* txtAnno = nullptr;
    QComboBox* cboCodSoc = nullptr;
    QComboBox* cboSocieta = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    // Two typed digits of a year: "19" before them above 20, else "20"; other lengths unchanged.
    static QString completaAnno(const QString& anno);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmAtletiManNew();
    void Form_Load();
    bool tasto(QKeyEvent* e);
    void segnala(QWidget* field);

    FieldColours* m_colours = nullptr;
    std::unique_ptr<ClubBoxes> m_clubs;
    Esito m_esito = Esito::Chiuso;
};
