#pragma once

#include <QString>

#include <functional>

class Connection;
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

// Points `other` at the meet file `path` and runs the window's reads of it (`reads`: false when
// one failed). On failure `other` is closed and the operator hears why in one box: a file held by
// another program, damaged or unreadable is told by the data layer in its read's box, naming the
// file and the reason; any other failure (a file that cannot be opened or holds no meet) here,
// with what the opening said.
bool openChosen(Connection& other, const QString& path, const std::function<bool()>& reads);

} // namespace OtherMeetCombo
