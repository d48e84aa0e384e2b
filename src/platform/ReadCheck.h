#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Connection;
class Recordset;

// The reads of one step of a window (its opening, a reload of its lists). A read that fails is
// told to the operator once, in the database's own words (the file in use by another program,
// with its path), so an empty list never passes for an empty archive; the step skips its later
// reads, as each would only wait for the same lock again.
//
// Checks nest: a check made while another is alive passes its reads to the outermost one, which
// alone tells. So a routine that reads a list keeps a check of its own and still gives one box
// when a window's opening calls it among others.
//
// The data layer reports every read that fails here, so no caller can forget one: with a check
// alive it goes to the check; with none, the operator is told at once. Either way a failure is
// told once per operator action (a later box giving the same reason is left out), and until the
// action ends no document, spreadsheet or printout is handed over (the platform's hand-overs ask
// actionFailed()), as it would hold part of the meet at most.
class ReadCheck
{
public:
    // A save's check: a failure of its step is told as a save refused, in the one box that says
    // nothing was saved, whether the save stopped at the failed read or the gate refused a write.
    enum class Step { Reading, Saving };
    explicit ReadCheck(Step step = Step::Reading);
    // The outermost check tells what it has not told yet.
    ~ReadCheck();
    ReadCheck(const ReadCheck&) = delete;
    ReadCheck& operator=(const ReadCheck&) = delete;

    // Whether every read of the step so far succeeded: false skips the step's further reads.
    bool ok() const;
    // Notes a read's outcome and returns it; when it failed, the reason is the recordset's or
    // the connection's last error (taken here, once the read has run).
    bool note(bool ok, const Recordset& rs);
    bool note(bool ok, const Connection& c);
    // The outermost check tells the step's first failure now, once (nothing when all went
    // well); an inner one leaves it to the outermost.
    void tell();

    // Leaves the step's failures untold: the caller says in a box of its own what went wrong
    // (the first box that gives the reason tells it for the action).
    void dismiss();

    // The box of a failed read: "Impossibile leggere i dati: " and the reason.
    static void tellFailure(const QString& error);

    // The data layer: a read of a file failed (the file could not be read, not a faulty query).
    static void failedRead(const QString& error);
    // The data layer: a write failed because the file could not be reached (held by another
    // program, say). The caller tells it; the action hands nothing over either.
    static void failedWrite(const QString& error);
    // Whether a read, or a write refused for the same reasons, failed in the operator's current
    // action.
    static bool actionFailed();
    // The reason of the action's first failure ("" when none).
    static QString actionFailure();
    // Whether the action's failure has been told: recorded here when a box of the data layer, or
    // any box giving its reason, tells it; never inferred from the action having failed.
    static bool actionFailureTold();
    // What a window that stops an action on a failure calls: the failure is told once, with its
    // reason, unless it has been: a failed read as a read, a write the file refused (a lock, the
    // write gate) as nothing saved.
    static void tellActionFailure();
    // The dialog service, before a box that only informs: false when the box repeats the
    // action's failure already told; a box that tells it first counts as its telling.
    static bool tellsFailure(const QString& text);
    // The operator's next action begins: the program waits for input again at the level of the
    // loop the failure happened in or of the modal window on top, or a menu command starts. A
    // box (a message or a question) never ends the action.
    static void newAction();

    // The data layer: whether the action has already waited for another program's lock on the
    // file as long as a wait may last, so a statement meeting that lock again fails at once; and
    // noting that it has. One wait per action, whatever its statements and transactions.
    static bool lockWaitSpent(const QString& file);
    static void spendLockWait(const QString& file, int waited);

    // Where work without the operator's input comes from: a line's messages, a repeating timer's
    // ticks (the object whose signals reach connectOwnAction). The sources together wait for a
    // file another program holds once per spell of the lock, not once per message or tick: once
    // one of their actions has waited the whole time for the file, their later actions meet that
    // file's lock with a short wait only, and all their waits in the spell stay within a
    // kSpellShare-th of its time, so the windows answer the operator between their messages. A
    // lock that lets go for a moment now and then never keeps one wait waiting whole: the spell
    // begins as well once the sources' waits for the file within kSpellShare whole waits' time
    // add up to a whole wait, and the wait that tips them ends as a whole one would. A spell
    // lasts until kSpellEnd ms have passed without a source meeting the lock: a file let go for a
    // moment and taken again is the same spell. The operator's own actions keep their one wait
    // each. What a source could not do is told in the one LockNotice, never in a box.
    struct Source;
    static constexpr int kSpellShare = 5;
    static constexpr int kSpellEnd = 30000;
    // The source of a sender's signals (one for all its signals, as long as a connection lasts).
    static std::shared_ptr<Source> sourceOf(const QObject* sender);
    // Whether the action under way is a source's.
    static bool inSourceAction();
    // The data layer: how long a statement of the action may wait for the file's lock in all, a
    // whole wait being `fullWait` (the operator's and the first of a spell wait whole); charging
    // a source's sleep to the spell, or to the sources' recent waits (true: they have just made
    // a spell begin, and the wait under way ends now); noting that a statement of the action got a lock on the file
    // and succeeded; and whether a spell of the lock on any file awaits a statement that reaches
    // it (so a statement that succeeds says which file).
    static int lockWaitLimit(const QString& file, int fullWait);
    static bool sourceWaited(const QString& file, int ms, int fullWait);
    static void reachedFile(const QString& file);
    static bool sourceAwaitsFile();
    // Tests: the clock spells are timed by (nullptr: the monotonic clock), and no spell left.
    static void setSpellClock(std::function<qint64()> ms);
    static void forgetLockSpells();

    // The write gate (Connection::setWritesGuarded): whether a read of a file has failed in the
    // operator's current action, so that no guarded file may be written in it.
    static bool writesRefused();
    // The data layer: the gate refused a write. Returns the reason the write fails with (the
    // failed read's). The refusal is told once per action, never left out as a repeat of the
    // read's box: at once, or, while `inTransaction`, once the transaction has ended; with a
    // check alive, by the outermost check in place of the read's box.
    static QString refuseWrite(bool inTransaction);
    // The data layer: a connection's transaction, or the last transaction a job held, has
    // ended. What waited for it is told now: a write refused in it, and a failure met while any
    // job held one (after the job has rolled back).
    static void transactionEnded();
    // The box of a refused write: nothing of it was stored.
    static QString refusalText(const QString& reason);
    // Tests only: the gate off lets writes after a failed read through, as before it existed.
    static void setWriteGateEnabled(bool enabled);
    // Tests: run each time the data layer notes a read the file refused, so another program
    // can let the file go right then and whatever the action does after it finds the file free.
    static void setFailedReadHook(std::function<void()> hook);

    // A modal window is shown: while it is open, the operator's every input in it begins a new
    // action. A window that would open after a failure in the current action stays closed
    // (opens() is false), as it would show what was not read.
    class ModalWindow
    {
    public:
        ModalWindow();
        ~ModalWindow();
        ModalWindow(const ModalWindow&) = delete;
        ModalWindow& operator=(const ModalWindow&) = delete;
        bool opens() const { return m_opens; }

    private:
        bool m_opens = false;
        int m_outerLevel = 0;
    };

    // Everything an action keeps: its outermost check, its failure and whether it was told, a
    // box held back until a transaction ends, a refusal still to be told, the lock waits spent.
    struct ActionState;

    // Work the program does without the operator's input (a timer's tick, a message arriving on
    // a line) is an action of its own while this lives: it starts with no failure, a read that
    // fails in it shuts the write gate for it alone, and the operator's action under way (a box
    // open, a job yielding to the loop) goes on afterwards exactly as it was. Its reads go to a
    // check of its own; what it leaves untold (a failure, a refused write) is told in one box
    // after the handler has returned, unless a check of the handler's dismissed it.
    class OwnAction
    {
    public:
        // `source`: where the work comes from (none: an action of its own that waits whole).
        explicit OwnAction(std::shared_ptr<Source> source = nullptr);
        ~OwnAction();
        OwnAction(const OwnAction&) = delete;
        OwnAction& operator=(const OwnAction&) = delete;

    private:
        std::unique_ptr<ActionState> m_saved; // the action it interrupted
        std::unique_ptr<ReadCheck> m_check;   // the outermost check of its reads
        std::shared_ptr<Source> m_source;
    };

    // The one way a repeating timer's tick or a line's signal reaches its handler: each call
    // runs as an action of its own, of the sender's source. (A zero-delay single shot that
    // finishes an operator's input stays in that input's action and is connected as usual.)
    template <typename Sender, typename Signal, typename Receiver, typename Handler>
    static QMetaObject::Connection connectOwnAction(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
    {
        return QObject::connect(sender, signal, receiver, [receiver, handler, source = sourceOf(sender)] {
            const OwnAction own(source);
            std::invoke(handler, receiver);
        });
    }

private:
    bool note(bool ok, const QString& error);

    ReadCheck* m_outer = nullptr; // the outermost check alive when this one was made
    QString m_error;
    bool m_told = false;
    bool m_saving = false;
};
