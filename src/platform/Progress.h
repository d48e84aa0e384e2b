#pragma once

#include <QString>

#include <functional>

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

class QWidget;

// The program's progress window for a long job started in a window of the platform's own (a
// document printed, or saved as .pdf, from its window), open while a JobInProgress lives; the
// window that started the job is disabled meanwhile. The progress window lets timers and lines
// run between steps, never the operator's input, so no other command starts during the job.
// The program names its window at start; with none named nobody watches.
class JobInProgress
{
public:
    JobInProgress(QWidget* window, const QString& caption);
    ~JobInProgress();
    JobInProgress(const JobInProgress&) = delete;
    JobInProgress& operator=(const JobInProgress&) = delete;
    Progress& progress() { return *m_progress; }

    // `open` shows the window afresh in front of the window that started the job (its argument,
    // none for a job of the program's own windows) and gives it; `close` closes it.
    static void setWindow(std::function<Progress&(QWidget* startedIn)> open, std::function<void()> close);

private:
    QWidget* m_window = nullptr;
    bool m_wasEnabled = false;
    Progress* m_progress = nullptr;
    NoProgress m_none;
};
