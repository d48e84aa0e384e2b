#pragma once

#include "registry/RecordFrame.h"

class QLineEdit;
class QTableView;

// "Società": the clubs of the open meet, browsed, added, changed and deleted one at a time.
class frmSocietaMan : public RecordFrame
{
    Q_OBJECT
public:
    static frmSocietaMan& instance();

    void impostaCampi() override;

    // Leaving the boxes: the code filled with zeros to six digits, the name in capitals.
    void txtCodSoc_Validate();
    void txtSocieta_Validate();

    QLineEdit* txtCodSoc = nullptr;
    QLineEdit* txtSocieta = nullptr;
    QTableView* grdSocieta = nullptr;

protected:
    void apriListaIniziale() override;
    QString queryBase() const override;
    QString colonnaNome() const override { return QStringLiteral("Societa"); }
    QString colonnaCodice() const override { return QStringLiteral("CodSoc"); }
    QString ordinamentoPerColonna(const QString& field) const override;
    QWidget* campoNome() const override;
    QWidget* campoCodice() const override;
    void dopoNuovo() override;
    void convalidaCampo(QWidget* field) override;
    bool controlli() override;
    void scriviRiga(Recordset& r) override;
    void dopoCancellazione(bool cancellata) override;

private:
    frmSocietaMan();
};
