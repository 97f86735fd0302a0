#pragma once
// How a start takes its place among the programs of its configuration
// folder, before it reads or writes anything there: it takes the folder's
// lock and runs, or hands its files to the program that holds the lock and
// ends once that program has opened them (or told the photographer why
// not) with its window on show. A program that ends before it opened them
// leaves them to this start: it waits for that program to end and runs
// itself.
#include "shell/InstanceLock.h"

#include <QStringList>
#include <memory>

namespace OneProgram {

struct Limits {
    // How long the running program may take to take the files (once taken,
    // their opening is awaited for as long as it takes).
    int answerMs = 30000;
    // How long a program that is ending (or not yet listening) may take.
    int endingMs = 60000;
    // The pause between two looks at the lock.
    int retryMs = 50;
};

struct Start {
    enum class Kind {
        Run,        // this start is the folder's program
        HandedOver, // the running program opened the files, its window on show
        Refused,    // this start ends without running: problem says why
    };
    Kind kind = Kind::Refused;
    // Run: held until the process ends. A start that can take no lock at
    // all is Refused: two programs would run on one folder.
    std::unique_ptr<InstanceLock> lock;
    QString problem;
};

Start begin(const QStringList& files, const Limits& limits = Limits());

} // namespace OneProgram
