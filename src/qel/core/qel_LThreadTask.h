// qel_LMutableThreadTask and qel_LThreadTask: thread tasks bound to a member function.
#pragma once

#include "qel_CThreadTask.h"

// A thread task that takes a fresh value before each run: a producer (the clock thread's
// status report) calls SetParameter and then has the task run. The base ignores the value.
// SetParameter and Run must not overlap; the clock thread only sets the value while the
// task is not queued.
template <class P>
class qel_LMutableThreadTask : public qel_CThreadTask {
public:
    virtual void SetParameter(const P&) {}
};

// A task that calls target->method(argument, parameter) on the working thread, with the
// value last given to SetParameter (a default-constructed P before the first). The target
// and the argument are borrowed: they must outlive every run of the task.
template <class T, class H, class P = void>
class qel_LThreadTask : public qel_LMutableThreadTask<P> {
public:
    using Method = void (T::*)(H*, P&);

    qel_LThreadTask(T* target, Method method, H* argument)
        : mTarget(target), mMethod(method), mArgument(argument)
    {
    }

    void SetParameter(const P& parameter) override { mParameter = parameter; }
    void Run() override { (mTarget->*mMethod)(mArgument, mParameter); }

private:
    T* mTarget;
    Method mMethod;
    H* mArgument;
    P mParameter{};
};

// The form without a parameter: calls target->method(argument).
template <class T, class H>
class qel_LThreadTask<T, H, void> : public qel_CThreadTask {
public:
    using Method = void (T::*)(H*);

    qel_LThreadTask(T* target, Method method, H* argument)
        : mTarget(target), mMethod(method), mArgument(argument)
    {
    }

    void Run() override { (mTarget->*mMethod)(mArgument); }

private:
    T* mTarget;
    Method mMethod;
    H* mArgument;
};
