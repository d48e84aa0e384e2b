/*
 * Builds the bytes sent to the input module, decodes its three-byte reply into port values, and
 * formats the elapsed time and the connection texts shown.
 */
#include "timing/ModuloPc.h"

namespace ModuloPc {

QVector<QByteArray> impostazione()
{
    return {QByteArray("!A\xFF", 3), QByteArray("!B\x80", 3), QByteArray("!C\x00", 3),
            QByteArray("A\x00", 2),  QByteArray("B\x00", 2),  QByteArray("C\x00", 2)};
}

QByteArray interrogazione()
{
    return QByteArrayLiteral("abc");
}

std::optional<Risposta> decodifica(const QByteArray& bytes)
{
    if (bytes.size() != 3)
        return std::nullopt;
    return Risposta{quint8(bytes[0]), quint8(bytes[1])};
}

int statoCorsia(quint8 portaA, int corsia)
{
    // Lane 3 reads bit 2: with port A at 0xFB that bit is clear, so the result is 0, pressed.
    return (portaA >> (corsia - 1)) & 1;
}

bool partenza(quint8 portaB)
{
    return portaB != kPortaBRiposo;
}

QString testoTempo(qint64 decimi)
{
    // For 7 tenths: 0 seconds and 0 minutes, and the last field is 7 × 10, giving "00.00.70".
    const qint64 secondi = decimi / 10;
    const qint64 minuti = secondi / 60;
    return QStringLiteral("%1.%2.%3")
        .arg(minuti, 2, 10, QChar(u'0'))
        .arg(secondi % 60, 2, 10, QChar(u'0'))
        .arg((decimi % 10) * 10, 2, 10, QChar(u'0'));
}

QString testoConnesso(int connessioni, int timeOut)
{
    return QStringLiteral("Connesso ( %1- %2)").arg(connessioni).arg(timeOut);
}

QString testoTimeOut(int timeOut)
{
    return QStringLiteral(" %1 Time Out").arg(timeOut);
}

} // namespace ModuloPc
