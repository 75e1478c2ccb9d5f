#pragma once
// Guards for the state that every test of the process shares (the clock, the module variables,
// the environment): what a test changes comes back when its guard goes, however the test ends.
#include "common/mod一般.h"
#include "platform/clock.h"
#include "platform/listingcopy.h"
#include "platform/pagedquery.h"

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <optional>
#include <tuple>

// Keeps the values of variables and puts them back.
template <class... T>
class Restore {
public:
    explicit Restore(T&... vars) : vars_(vars...), saved_(vars...) {}
    ~Restore() { vars_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    std::tuple<T&...> vars_;
    std::tuple<T...> saved_;
};

// The criteria that a print pane hands to its report.
class KeepReportCriteria : Restore<QString, QString, QString, QString> {
public:
    KeepReportCriteria() : Restore(報表條件一起, 報表條件一迄, 報表條件三起, 報表條件三迄) {}
};

// What a pick-list is given (its filter) and hands back (the chosen row).
class KeepPickList : Restore<QString, decltype(輔助選取資料)> {
public:
    KeepPickList() : Restore(輔助視窗篩選, 輔助選取資料) {}
};

// The clock fixed at a moment until the guard goes; then the real local clock again.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at) { clock_::fix(at); }
    ~FixedClock() { clock_::fix(std::nullopt); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    // Moves the fixed clock.
    void set(const QDateTime& at) { clock_::fix(at); }
};

// An environment variable set (a null value: unset) until the guard goes.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~EnvVar() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Paged reads cut their statements after `rows` rows walked (1: after the first row each walks)
// until the guard goes.
class ShortSlices {
public:
    explicit ShortSlices(int rows) { sqldb::PagedQuery::setSliceRows(rows); }
    ~ShortSlices() { sqldb::PagedQuery::setSliceRows(saved_); }
    ShortSlices(const ShortSlices&) = delete;
    ShortSlices& operator=(const ShortSlices&) = delete;

private:
    int saved_ = sqldb::PagedQuery::sliceRows();
};

// The rowids that a slice of a listing's copy covers, for one test; no hook between slices
// afterwards.
class ListingSlices {
public:
    explicit ListingSlices(int rows) { ListingCopy::setSliceRows(rows); }
    ~ListingSlices() {
        ListingCopy::setSliceRows(saved_);
        ListingCopy::setBetweenSlices({});
    }
    ListingSlices(const ListingSlices&) = delete;
    ListingSlices& operator=(const ListingSlices&) = delete;

private:
    int saved_ = ListingCopy::sliceRows();
};

// Sees every statement of the paged queries (of any thread) while it lives: how many ran, the
// longest walk of a slice, and how many ran whole (and the most rows of those). `after` runs
// after each statement, on its thread.
class WalkLog {
public:
    explicit WalkLog(std::function<void()> after = {}) : after_(std::move(after)) {
        sqldb::PagedQuery::setWalkObserver([this](const sqldb::PagedQuery::Walked& w) {
            ++statements;
            if (w.sliced) {
                for (int l = longest; w.rows > l && !longest.compare_exchange_weak(l, w.rows);) {}
            } else {
                ++whole;
                for (int l = longestWhole; w.rows > l && !longestWhole.compare_exchange_weak(l, w.rows);) {}
            }
            if (after_) after_();
        });
    }
    ~WalkLog() { sqldb::PagedQuery::setWalkObserver({}); }
    WalkLog(const WalkLog&) = delete;
    WalkLog& operator=(const WalkLog&) = delete;
    std::atomic<int> statements = 0, longest = 0, whole = 0, longestWhole = 0;

private:
    std::function<void()> after_;
};
