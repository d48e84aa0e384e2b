#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class KeyPreview;
class ListRead;
class Recordset;
class RecordsetModel;

// "Tempi Limite": the slowest entry times admitted per birth year (9999 for the absolute limit)
// and event, for males and females. A year's 22 rows are made the first time it is chosen; the
// limits are typed into the grid and completed to mm.ss.cc when the grid is left.
class frmTempiLimite : public QWidget
{
    Q_OBJECT
public:
    static frmTempiLimite& instance();
    static void mostra();

    // The events a new year gets, in their order.
    static const QStringList& gareAnno();
    // "85" -> "1985", "13" -> "2013", "7" -> "2007", "985" -> "1985"; four digits stay.
    static QString completaAnno(const QString& typed);

    void Form_Load();
    void txtAnno_Validate();
    void grdTempiLimite_Validate();
    void cmdEsci_Click();

    static Recordset& rsTempiLimite();
    RecordsetModel* model() const { return m_model; }

    QLineEdit* txtAnno = nullptr;
    QLabel* lblSuggerimento = nullptr;
    QTableView* grdTempiLimite = nullptr;
    QPushButton* cmdEsci = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmTempiLimite();
    void caricaAnno();
    bool inGriglia(QWidget* w) const;

    RecordsetModel* m_model = nullptr;
    KeyPreview* m_keys = nullptr;
    ListRead* m_anno = nullptr; // the chosen year's rows
    bool m_loaded = false;
};
