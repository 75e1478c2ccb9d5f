/*
 * Uses SQLite's statement trace as a hook: while the work runs, the first statement containing the
 * marker triggers the other action, and the outcome is returned.
 */
#include "support/cutin.h"

#include <sqlcipher/sqlite3.h>

namespace {

struct Context {
    QString marker;
    const std::function<void()>* action;
    CutIn result;
};

}  // namespace

CutIn cutInAt(sqldb::Connection& c, const QString& marker, const std::function<void()>& action,
              const std::function<void()>& work) {
    Context ctx{marker, &action, {}};
    sqlite3_trace_v2(
        c.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* p, void*, void* sql) {
            auto* ctx = static_cast<Context*>(p);
            if (ctx->result.tried || !QString::fromUtf8(static_cast<const char*>(sql)).contains(ctx->marker)) return 0;
            // Set before the action runs, so that later marked statements do not start it again,
            // even if it failed.
            ctx->result.tried = true;
            try {
                (*ctx->action)();
            } catch (const sqldb::Error& e) {
                ctx->result.refused = e.busy();
            }
            return 0;
        },
        &ctx);
    try {
        work();
    } catch (...) {
        // The trace points at ctx on this stack frame, so it must be removed before leaving by
        // either path.
        sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    return ctx.result;
}
