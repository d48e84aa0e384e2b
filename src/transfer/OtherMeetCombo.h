#pragma once

#include <QString>

class QComboBox;
class QListWidget;

// The list of other meets that both transfer windows show, built the same way for both.
namespace OtherMeetCombo {

// Fixed-pitch font, so the names line up after the padded file heads; a pick-only list.
void configure(QComboBox* combo);
// Fills the list with the other meets of the meets folder (the open meet left out); none chosen.
// `files`, when given, receives the meet files of the folder as the hidden file list shows them.
void fill(QComboBox* combo, QListWidget* files = nullptr);
// The chosen meet's file path and file head ("" when none is chosen).
QString path(const QComboBox* combo);
QString head(const QComboBox* combo);

} // namespace OtherMeetCombo
