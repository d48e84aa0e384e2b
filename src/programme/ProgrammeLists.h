#pragma once

// The fixed lists of the programme's event boxes, how a stored value is shown in them, and the
// small makers of the programme windows' controls.

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

namespace ProgrammeLists {

// Event codes of the programme window (74 items, empty items between groups).
QStringList gare();
// Event codes the finals window offers.
QStringList gareFinali();
QStringList sessi();     // "", "M", "F", "X"
QStringList categorie(); // "", "Propaganda" ... "Assoluti"
QStringList anni();      // "", "1980" ... the current year
QStringList livelli();   // "", "Eliminatorie" ... "Fuori Gara"

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items);
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);

// Shows a stored value: its item, `emptyIndex` for an empty value, or else an extra item holding
// it (gone at the next show), so that a save keeps a value the list does not know unless another
// item is picked.
void mostraValore(QComboBox* box, const QString& value, int emptyIndex);
void togliValoriExtra(QComboBox* box);

} // namespace ProgrammeLists
