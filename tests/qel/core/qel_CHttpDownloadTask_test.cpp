/*
 * Drives a download task against a fake transport and checks what reaches the destination sink,
 * which notifications go out and how the task ends. A test sets the transport's onStart to script
 * an exchange, or takes the exchange from transport.last once the task has started. The task is
 * then moved on by WaitResult, by a task list or by single steps. The cases cover a full download,
 * cancelling, failures and requests refused at construction.
 */
#include "qel_ExpectThrow.h"
#include "qel_CHttpDownloadTask.h"

#include "qel_CDequeSink.h"
#include "qel_CHttpRequest.h"
#include "qel_CMemorySink.h"
#include "qel_CTaskList.h"
#include "qel_HttpTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the download task's notifications in order.
class CRecorder : public qel_MReceiver {
public:
    explicit CRecorder(qel_CHttpDownloadTask& task) : mTask(task)
    {
        ListenTo(&task, qel_CHttpDownloadTask::kNotifyProgress);
        ListenTo(&task, qel_CHttpDownloadTask::kNotifyFinished);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        codes.push_back(notification.GetCode());
        // Taken at the moment of the notification, so counts[i] is the received count that a
        // listener saw with codes[i].
        counts.push_back(mTask.GetReceivedCount());
        // Runs after the entry is recorded and inside the task's own step, so a callback that
        // cancels the task re-enters it in the middle of that step.
        if (onProgress && notification.GetCode() == qel_CHttpDownloadTask::kNotifyProgress)
            onProgress();
    }
    int Count(uint32_t code) const
    {
        int n = 0;
        for (const uint32_t c : codes)
            n += c == code ? 1 : 0;
        return n;
    }

    std::vector<uint32_t> codes;
    std::vector<int64_t> counts;
    // Optional; when empty, progress is only recorded.
    std::function<void()> onProgress;

private:
    qel_CHttpDownloadTask& mTask;
};

std::string Contents(const qel_CDequeSink& sink)
{
    const auto bytes = sink.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

qel_CHttpRequest GetRequest()
{
    // The port is part of the URL so that the tests can find it again in the transfer's host and
    // in error texts, as "srv:81".
    return qel_CHttpRequest(qel_SHttpURL::FromText("http://srv:81/data.txt"), qel_CHttpRequest::kGetMethod);
}

class QelHttpDownloadTask : public ::testing::Test {
protected:
    // No test hands this object to a task; its existence is what makes a transport available. The
    // test without this fixture gets the "No web transport is available." failure instead.
    CFakeHttpTransport transport;
    qel_CDequeSink sink;
};

} // namespace

// WaitResult plays the network between steps: the body arrives in pieces, one of them
// longer than a step writes, and lands in the destination whole and in order, with a
// progress notification for each step that wrote and one finish at the end.
TEST_F(QelHttpDownloadTask, WritesTheWholeBodyWithProgress)
{
    // Two full steps and 5 bytes more, so this piece needs three steps to write.
    const std::string big(qel_CHttpDownloadTask::kMaxStepBytes * 2 + 5, 'x');
    const std::vector<std::string> pieces = {"first ", big, "last"};
    size_t next = 0;
    transport.onStart = [&](CFakeHttpExchange& exchange) {
        exchange.expected = static_cast<int64_t>(6 + big.size() + 4);
        // The lambda refers to next and pieces in the test's frame, so both must outlive the
        // exchange's last wait.
        exchange.onWait = [&next, &pieces, &exchange] {
            if (next < pieces.size())
                exchange.Deliver(pieces[next++]);
            // The exchange finishes in the same wait that delivers the last piece. The task must
            // therefore write what is still pending before it takes a finished exchange as its own
            // end.
            if (next == pieces.size())
                exchange.Finish();
        };
    };
    qel_CHttpDownloadTask task(GetRequest(), sink, "Agent/3");
    // The cap lies above the body's length: it has to show up in the transfer below without
    // stopping the download.
    task.SetSizeCap(qel_CHttpDownloadTask::kMaxStepBytes * 4);
    task.SetFollowRedirects(false);
    CRecorder recorder(task);
    // Before the transfer starts the length is unknown, which is reported as -1.
    EXPECT_EQ(task.GetExpectedCount(), -1);

    EXPECT_EQ(task.WaitResult(), qel_CTask::kFinished);
    EXPECT_EQ(Contents(sink), "first " + big + "last");
    EXPECT_EQ(task.GetReceivedCount(), static_cast<int64_t>(sink.GetLength()));
    EXPECT_EQ(task.GetExpectedCount(), task.GetReceivedCount());
    EXPECT_EQ(task.GetHttpStatus(), 200);
    EXPECT_EQ(task.GetError(), nullptr);
    EXPECT_EQ(task.GetErrorText(), "");
    // "first ", three steps for the big piece, "last"; the finish comes last.
    EXPECT_EQ(recorder.Count(qel_CHttpDownloadTask::kNotifyProgress), 5);
    EXPECT_EQ(recorder.codes.back(), qel_CHttpDownloadTask::kNotifyFinished);
    EXPECT_EQ(recorder.Count(qel_CHttpDownloadTask::kNotifyFinished), 1);
    // The first progress comes after "first " is written, which is 6 bytes.
    EXPECT_EQ(recorder.counts.front(), 6);

    ASSERT_EQ(transport.transfers.size(), 1u);
    const qel_SHttpTransfer& sent = transport.transfers[0];
    EXPECT_EQ(sent.host, "srv:81");
    EXPECT_EQ(sent.path, "/data.txt");
    EXPECT_EQ(sent.userAgent, "Agent/3");
    EXPECT_EQ(sent.sizeCap, qel_CHttpDownloadTask::kMaxStepBytes * 4);
    EXPECT_FALSE(sent.followRedirects);
    EXPECT_EQ(transport.last->aborts, 0);
}

// On a task list the download moves on with each pass and nothing blocks: a pass with
// nothing arrived writes nothing.
TEST_F(QelHttpDownloadTask, RunsFromATaskList)
{
    qel_CTaskList list;
    qel_CHttpDownloadTask task(GetRequest(), sink);
    list.AddTask(&task);
    // The first pass starts the transfer; transport.last is null before it.
    list.RunTasks();
    ASSERT_NE(transport.last, nullptr);
    CFakeHttpExchange& exchange = *transport.last;
    list.RunTasks();
    EXPECT_EQ(sink.GetLength(), 0);
    // A task run from a list must not call the exchange's wait, since that would hold up the other
    // tasks.
    EXPECT_EQ(exchange.waits, 0);
    exchange.Deliver("abc");
    list.RunTasks();
    EXPECT_EQ(Contents(sink), "abc");
    EXPECT_TRUE(task.IsRunning());
    exchange.Deliver("def");
    // Data and finish arrive together, and one pass both writes "def" and ends the task.
    exchange.Finish();
    list.RunTasks();
    EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished);
    EXPECT_EQ(Contents(sink), "abcdef");
    // A finished task leaves the list by itself.
    EXPECT_EQ(list.CountTasks(), 0);
}

// Cancelling stops the transfer at once, from outside or from a progress notification:
// the status is kCancelled, the exchange is aborted, and what arrives later is not
// written.
TEST_F(QelHttpDownloadTask, CancelStopsTheTransfer)
{
    for (const bool fromNotification : {false, true}) {
        SCOPED_TRACE(fromNotification ? "from a notification" : "from outside");
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(GetRequest(), destination);
        CRecorder recorder(task);
        if (fromNotification)
            recorder.onProgress = [&task] { EXPECT_TRUE(task.Cancel()); };
        // The first step only starts the transfer, which makes transport.last this round's
        // exchange. The reference must be taken after it, or it would mean the exchange of the
        // round before.
        task.Step();
        CFakeHttpExchange& exchange = *transport.last;
        exchange.Deliver("part");
        // This step writes "part" and sends the progress notification. In the second round the
        // callback cancels the task here, before the step returns.
        task.Step();
        EXPECT_EQ(Contents(destination), "part");
        if (!fromNotification) {
            EXPECT_TRUE(task.Cancel());
        }
        EXPECT_EQ(task.GetStatus(), qel_CTask::kCancelled);
        EXPECT_EQ(exchange.state, qel_MHttpExchange::EState::kAborted);
        // Exactly one abort, even though the cancel in the second round comes from within a step.
        EXPECT_EQ(exchange.aborts, 1);
        exchange.Deliver("more");
        task.Step();
        // On an ended task WaitResult returns the status and changes nothing.
        EXPECT_EQ(task.WaitResult(), qel_CTask::kCancelled);
        EXPECT_EQ(Contents(destination), "part");
        // Cancelling also sends the finish notification, and the later step and wait do not send
        // it again.
        EXPECT_EQ(recorder.Count(qel_CHttpDownloadTask::kNotifyFinished), 1);
        EXPECT_EQ(task.GetError(), nullptr);
        // Cancel returns true only when it ends the task; here it has already ended.
        EXPECT_FALSE(task.Cancel());
    }
}

// Failures end the task with kFailed and say why: the exchange's own error, the size cap
// (kept by the task even where a transport lets more through), an exchange stopped by
// someone else (which would otherwise be waited on for ever), and a destination that is
// full.
TEST_F(QelHttpDownloadTask, FailsWithTheReason)
{
    {
        SCOPED_TRACE("error status");
        qel_CHttpDownloadTask task(GetRequest(), sink);
        // The transport is shared by all the blocks of this test, so each one sets its own onStart
        // before its task starts.
        transport.onStart = [](CFakeHttpExchange& exchange) {
            exchange.status = 404;
            exchange.FailWith(std::make_exception_ptr(qel_UHttpTransport::MakeStatusError(404, "Not Found")));
        };
        EXPECT_EQ(task.WaitResult(), qel_CTask::kFailed);
        EXPECT_EQ(task.GetErrorText(), "The http server returned the error: 404 Not Found.");
        try {
            // This always throws, so the catch cannot be passed over silently: an exception of
            // another type leaves the test body and fails it.
            std::rethrow_exception(task.GetError());
        } catch (const qel_XTransformedErrorReport& e) {
            EXPECT_STREQ(e.GetSourceText(), "404 Not Found");
        }
        // The status stays readable after the failure.
        EXPECT_EQ(task.GetHttpStatus(), 404);
    }
    {
        SCOPED_TRACE("over the cap");
        // The first 10 bytes meet the cap exactly and are written. The "!" delivered on the next
        // wait is the eleventh byte; it fails the task and does not reach the destination.
        transport.onStart = [](CFakeHttpExchange& exchange) {
            exchange.Deliver("0123456789");
            exchange.onWait = [&exchange] { exchange.Deliver("!"); };
        };
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(GetRequest(), destination);
        task.SetSizeCap(10);
        EXPECT_EQ(task.GetSizeCap(), 10);
        EXPECT_EQ(task.WaitResult(), qel_CTask::kFailed);
        EXPECT_EQ(Contents(destination), "0123456789");
        EXPECT_EQ(transport.last->state, qel_MHttpExchange::EState::kAborted);
        try {
            std::rethrow_exception(task.GetError());
        } catch (const qel_XErrorReport& e) {
            EXPECT_STREQ(e.what(), "The reply from srv:81 is larger than the download limit of 10 bytes.");
        }
    }
    {
        SCOPED_TRACE("exchange stopped elsewhere");
        transport.onStart = [](CFakeHttpExchange& exchange) { exchange.Abort(); };
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(GetRequest(), destination);
        EXPECT_EQ(task.WaitResult(), qel_CTask::kFailed);
        EXPECT_EQ(task.GetErrorText(), "The transfer was stopped.");
    }
    {
        SCOPED_TRACE("destination full");
        transport.onStart = [](CFakeHttpExchange& exchange) { exchange.Deliver("too long"); };
        // The sink has room for 4 bytes and "too long" is 8, so the write itself fails. The task
        // keeps the sink's exception as its error and aborts the exchange.
        qel_CAllocMemorySink small(4);
        qel_CHttpDownloadTask task(GetRequest(), small);
        EXPECT_EQ(task.WaitResult(), qel_CTask::kFailed);
        QEL_EXPECT_THROW_MSG(std::rethrow_exception(task.GetError()), qel_XOverflowError, "");
        EXPECT_EQ(transport.last->state, qel_MHttpExchange::EState::kAborted);
    }
}

TEST(QelHttpDownloadTaskAlone, FailsWithoutATransport)
{
    // Without the fixture there is no fake transport, so the task can be made but fails when it is
    // run.
    qel_CDequeSink sink;
    qel_CHttpDownloadTask task(GetRequest(), sink);
    EXPECT_EQ(task.WaitResult(), qel_CTask::kFailed);
    EXPECT_EQ(task.GetErrorText(), "No web transport is available.");
    QEL_EXPECT_THROW_MSG(std::rethrow_exception(task.GetError()), qel_XPlatformError, "No web transport is available.");
}

// A request that must not be sent is refused when the task is made, before any transfer.
TEST_F(QelHttpDownloadTask, RefusesABadRequestBeforeSending)
{
    struct Row {
        const char* name;
        const char* value;
        // Given separately because the first value holds a NUL: a string built from the pointer
        // alone would end after "a" and hide the byte under test.
        size_t valueLength;
        const char* userAgent;
        const char* message;
    };
    // Offsets count from 0, so the NUL after "a" and the CR after "Q" are both at 1. Each row has
    // one bad part, which shows that the form value and the user agent are checked independently.
    const Row rows[] = {
        {"NUL in a password", "a\0b", 3, "Quarlo",
         "The value of form field \"passwd\" holds a CR, LF or NUL byte at offset 1, so the request is not sent."},
        {"header line in the user agent", "ab", 2, "Q\r\nX: 1",
         "The user agent holds a CR, LF or NUL byte at offset 1, so the request is not sent."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CHttpRequest request(qel_SHttpURL::FromText("http://srv/"), qel_CHttpRequest::kPostMethod);
        request.AddParameter("passwd", std::string(row.value, row.valueLength));
        try {
            // The constructor has to throw; reaching the next line is the failure.
            qel_CHttpDownloadTask task(request, sink, row.userAgent);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XFormatError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
    EXPECT_TRUE(transport.transfers.empty());
}
