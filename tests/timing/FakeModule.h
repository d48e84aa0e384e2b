#pragma once

#include "support/FakeSerialLine.h"

#include <QByteArray>
#include <QVector>
#include <functional>

// The module as a line in memory: it answers each poll with its two ports (or stays silent).
class FakeModule : public FakeSerialLine
{
public:
    bool risponde = true;
    QByteArray risposta = QByteArray::fromHex("ff8000");
    QVector<QByteArray> scritture;
    // inAttesa: at each wait for a reply; alAprire: at each open; allaSonda: at each poll,
    // before the reply is given (the test may change it).
    std::function<void()> inAttesa, alAprire, allaSonda;

    bool open(const QString& port, const QString& settings) override
    {
        if (alAprire)
            alAprire();
        return FakeSerialLine::open(port, settings);
    }
    // Closing a port discards what it had received.
    void close() override
    {
        FakeSerialLine::readAll();
        FakeSerialLine::close();
    }
    bool waitForBytes(qint64 n, int ms) override
    {
        if (inAttesa)
            inAttesa();
        return FakeSerialLine::waitForBytes(n, ms);
    }

    bool write(const QByteArray& bytes) override
    {
        if (!FakeSerialLine::write(bytes))
            return false;
        scritture.append(bytes);
        if (bytes == "abc" && allaSonda)
            allaSonda();
        if (bytes == "abc" && risponde)
            feed(risposta);
        return true;
    }
};
