#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The PC timing input module: a digital input module on a serial line (9600 8N1, raw bytes).
// Port A carries the eight touch pads (bit i-1 is lane i: 1 free, 0 pressed), port B the start
// input (128 while no start is given), port C is not used.
namespace ModuloPc {

inline constexpr const char* kImpostazioni = "9600,n,8,1";
inline constexpr quint8 kPortaALibera = 0xFF;
inline constexpr quint8 kPortaBRiposo = 0x80;

// The set-up sent after every opening, one write each, in this order.
QVector<QByteArray> impostazione();
// The poll sent every tick.
QByteArray interrogazione();

struct Risposta
{
    quint8 portaA = kPortaALibera;
    quint8 portaB = kPortaBRiposo;
};
// The reply to a poll: exactly three bytes; anything else is a miss.
std::optional<Risposta> decodifica(const QByteArray& bytes);
// Lane i (1 to 8): 0 when its pad is pressed, 1 when free.
int statoCorsia(quint8 portaA, int corsia);
// Any port B value other than the resting one is a start.
bool partenza(quint8 portaB);

// Elapsed running time in whole tenths as the clock shows it: minutes, seconds, hundredths
// ("02.05.40" for 1254 tenths).
QString testoTempo(qint64 decimi);
// "Connesso ( 1- 0)": connections and time-outs, each after a blank.
QString testoConnesso(int connessioni, int timeOut);
// " 1 Time Out".
QString testoTimeOut(int timeOut);

} // namespace ModuloPc
