// qel_CThreadTask: a unit of work that a working thread runs.
#pragma once

// Base of the tasks posted to a qel_CWorkingThread. Run is called on the working thread;
// an exception it throws is dropped there. Who owns the task depends on how it was posted
// (see qel_CWorkingThread).
class qel_CThreadTask {
public:
    virtual void Run() = 0;
    virtual ~qel_CThreadTask() = default;
};
