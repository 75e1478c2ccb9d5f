/*
 * The shell opens the file on descriptor 3 and reports ready, which the constructor awaits; exec
 * then makes it the sleep itself, so killing that one process releases the file. The hold lasts 60
 * seconds at most.
 */
#include "support/fileholder.h"

#include <gtest/gtest.h>

FileHolder::FileHolder(const QString& path) {
    process_.start("sh", {"-c", "exec 3<\"$1\" && echo ready && exec sleep 60", "sh", path});
    const bool ready = process_.waitForReadyRead(10000) && process_.readAll().startsWith("ready");
    EXPECT_TRUE(ready) << "could not hold " << path.toStdString() << " open";
}

FileHolder::~FileHolder() {
    process_.kill();
    process_.waitForFinished(5000);
}
