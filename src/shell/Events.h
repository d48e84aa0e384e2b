#pragma once

// Event codes ("SL50", "MI4X100"), the federation's two-digit event numbers, and the printed
// title of an event.

#include <QString>
#include <QVariant>

// Whether a text is a well-formed event code (known stroke, known distance or four-leg relay
// with a known leg length). A missing (null) or empty value is not valid.
bool garaValida(const QVariant& codice);

// Event code of a federation event number ("30" -> "RA50"; "TR50" while flagSalvamento is
// set); "" for "", "???" for any other value (a one-digit "5" included).
QString codiceGaraDaNumero(const QVariant& numero);

// Federation event number of an event code, in either lifesaving mode ("TR50" and "RA50" both
// -> "30"); "" for "", "???" for a code with no number or a missing (null) value.
QString numeroDaCodiceGara(const QVariant& codice);

// Printed title of an event: "50 m Stile libero Femmine Ragazzi 2008". Every separator is
// written even when the part after it is empty; a missing (null) value reads as "".
QString titoloGara(const QVariant& gara, const QVariant& sesso, const QVariant& categoria, const QString& extra);
