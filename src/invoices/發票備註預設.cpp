/*
 * Loads and stores the default remarks, trimming them in both directions, so padded text already
 * in the table reads clean too. The column order of both statements is the array's order, 0 to 2.
 */
#include "invoices/發票備註預設.h"

#include "platform/vb.h"

std::optional<發票備註> 讀取發票備註預設(sqldb::Connection& db) {
    const sqldb::Rows rows =
        db.query("SELECT 備註1, 備註2, 備註3 FROM 發票備註預設 ORDER BY rowid LIMIT 1");
    if (rows.empty()) return std::nullopt;
    發票備註 out;
    for (int i = 0; i < 3; ++i) out[size_t(i)] = vb::trim(vb::text(rows.rows[0][i]));
    return out;
}

void 寫入發票備註預設(sqldb::Connection& db, const 發票備註& 備註) {
    sqldb::Transaction tx(db);
    db.exec("DELETE FROM 發票備註預設");
    db.exec("INSERT INTO 發票備註預設 (備註1, 備註2, 備註3) VALUES (?, ?, ?)",
            {vb::trim(備註[0]), vb::trim(備註[1]), vb::trim(備註[2])});
    tx.commit();
}
