#pragma once

#include <QString>

// How a long job reports how far it has got; the job never touches a widget itself.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setCaption(const QString& caption) = 0;
    // 0 to 100.
    virtual void setValue(int percent) = 0;
};

// For jobs run where nobody watches (tests, benchmarks).
class NoProgress : public Progress
{
public:
    void setCaption(const QString&) override {}
    void setValue(int) override {}
};
