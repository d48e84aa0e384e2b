#pragma once

#include "entryfiles/WorkTable.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordsetModel;

// What the two federation file import windows share: the file type and name, the frame with the
// load's outcome and the grid of the work table, and the three buttons, built and placed alike.
// Each window adds its own options and its own steps.
class FederationImportWindow : public QWidget
{
    Q_OBJECT
public:
    QString grdCaption() const;

    QLabel* Label1 = nullptr;
    QComboBox* cboTipoFile = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtNomeFile = nullptr;
    QPushButton* cmdSelFile = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblMsgErrore = nullptr;
    QLabel* lblGrdCaption = nullptr;
    QTableView* grdIscrizioni = nullptr;
    QPushButton* cmdCarica = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdEsci = nullptr;

protected:
    // The controls, with the file type's one item and the grid's columns (work-table columns).
    FederationImportWindow(const QString& objectName, const QString& caption, const QString& fileType,
                           const QStringList& gridFields);
    // The fields followed by the work table's relay-member columns, as both grids end.
    static QStringList conComponentiStaffetta(QStringList fields);
    // Lays the window out: outcomeRow (holding lblMsgErrore) above the grid, options between
    // "Carica" and "Salva".
    void arrange(QLayout* outcomeRow, QLayout* options);
    // "Caricamento completato" in green, or the refusal in red.
    void mostraEsito(bool completed, const QString& message);

    // Whether the work table still holds what the last completed read left: Cambiato (said in a
    // box, the rows must be loaded again) or NonLetto (the table could not be read now, which
    // the data layer has told: a retry may find it unchanged).
    enum class Letto { Invariato, Cambiato, NonLetto };
    static Letto lettoInvariato(const WorkTable::Stamp& letto);
    // The save's two questions: whether to delete the meet's entries first, then a confirmation
    // with the text for either answer. False when the operator cancels.
    static bool confermaSalvataggio(const QString& domanda, const QString& seCancella, const QString& seAggiunge,
                                    bool* sostituisci);

    RecordsetModel* m_model = nullptr;
};
