#pragma once

#include <QString>

class QWidget;

// The ways a text reaches a line box (or an editable list's box): typed key by key (a character
// of two halves as one key, as a keyboard sends it), pasted, dropped from another program, or
// committed by an input method.
enum class TextRoute { Typed, Pasted, Dropped, InputMethod };

const char* routeName(TextRoute route);
inline constexpr TextRoute kTextRoutes[] = {TextRoute::Typed, TextRoute::Pasted, TextRoute::Dropped,
                                            TextRoute::InputMethod};

// Empties the box as the operator does (all selected, Delete) and brings the text in by the route.
void enterText(QWidget* box, const QString& text, TextRoute route);
