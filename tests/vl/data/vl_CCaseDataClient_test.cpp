/*
 * Checks a chain of clients that read cases from an upstream node, down to a source that holds
 * them. Edits made at a client travel up to the source, and the resulting notifications come back
 * down, each client sending them on as its own. CEvenClient adds an index mapping, so ranges must
 * be translated in both directions. Recorders log the notifications as text, which fixes their
 * order and their batch brackets.
 */
#include "vl_ChainTestSupport.h"

#include "vl_CCaseDataClient.h"
#include "vl_CCategorizationList.h"
#include "vl_CCaseIterator.h"
#include "qel_ExpectThrow.h"

#include <stdexcept>

namespace {

// A client that shows every other upstream case (0, 2, 4, ...): the smallest mapped client.
class CEvenClient final : public vl_CCaseDataClient {
public:
    // Rounds up, because case 0 is always shown: 6 upstream cases give 3, and 5 also give 3 (0, 2
    // and 4).
    int32_t GetCaseCount() const override { return (vl_CCaseDataClient::GetCaseCount() + 1) / 2; }
    // Without an upstream there is nothing to map, so a detached client counts as unmapped.
    bool IsIndexMapped() const override { return GetUpstream() != nullptr; }
    // The inverse of FromUpstreamIndex for valid cases: own case 2 is upstream 4, and 4 leads back
    // to 2.
    int32_t ToUpstreamIndex(int32_t i) const override { return IsValidCaseIndex(i) ? 2 * i : -1; }
    // Odd upstream cases are not shown, so they have no own index and give -1.
    int32_t FromUpstreamIndex(int32_t u) const override { return u % 2 == 0 ? u / 2 : -1; }
};

class VlCaseDataClient : public vl_CChainTest {
protected:
    // Each case starts with its own index as its value, so a number read through a client tells
    // which upstream case it came from.
    vl_CTestSource source{{0, 1, 2, 3, 4, 5}};
};

} // namespace

TEST_F(VlCaseDataClient, DetachedClientHasNothing)
{
    vl_CCaseDataClient client;
    qel_CString name = "x";
    client.GetName(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(client.GetCaseCount(), 0);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.NextRootSource(nullptr), nullptr);
    EXPECT_EQ(client.GetRootCase(0), vl_SCaseReference{});
    // Even a detached client hands out an iterator, one that is done at once, so callers need no
    // null check.
    auto it = client.NewCaseIterator(source.x);
    ASSERT_NE(it, nullptr);
    it->First();
    EXPECT_TRUE(it->IsDone());
    client.InsertCases(0, 3, 0); // dropped
    EXPECT_EQ(source.GetCaseCount(), 6);
}

TEST_F(VlCaseDataClient, ChainQueriesWalkUpstream)
{
    // Locals are destroyed in reverse order, so b goes before a, the node it reads from.
    vl_CCaseDataClient a, b;
    a.SetUpstream(&source);
    b.SetUpstream(&a);
    EXPECT_TRUE(b.IsConnected());
    EXPECT_TRUE(b.DependsOn(&source));
    EXPECT_FALSE(a.DependsOn(&b));
    // Roots are enumerated by passing in the previous one: null asks for the first, and a null
    // result ends the walk.
    EXPECT_EQ(b.NextRootSource(nullptr), &source);
    EXPECT_EQ(b.NextRootSource(&source), nullptr);
    EXPECT_EQ(b.FindCommonNode(&b), &b);
    EXPECT_EQ(b.FindCommonNode(&a), &a);
    vl_CCaseDataClient other;
    other.SetUpstream(&source);
    // Two branches that share no client meet at the source.
    EXPECT_EQ(b.FindCommonNode(&other), &source);
    EXPECT_EQ(b.GetNumber(4, source.x), 4);
    EXPECT_EQ(b.GetRootCase(4), (vl_SCaseReference{&source, 4}));
    // The source already feeds a, and a feeds b, so this link would close a loop. It is refused
    // before anything changes: a still reads from the source afterwards.
    QEL_EXPECT_THROW_MSG(a.SetUpstream(&b), std::invalid_argument,
                         "vl_CCaseDataClient: a node cannot read from itself or from a node that reads from it");
    QEL_EXPECT_THROW_MSG(a.SetUpstream(&a), std::invalid_argument,
                         "vl_CCaseDataClient: a node cannot read from itself or from a node that reads from it");
    EXPECT_EQ(a.GetUpstream(), &source);
}

TEST_F(VlCaseDataClient, AttachingAndDetachingAnnounceInOrder)
{
    vl_CTestSource other{{7, 8}};
    vl_CCaseDataClient client;
    vl_CChainRecorder recorder(&client);
    std::vector<int32_t> countsSeen;
    client.SetUpstream(&source);
    client.SetUpstream(&source); // nothing the second time
    EXPECT_EQ(recorder.log, (vl_Log{"Csin(0,1)"}));
    recorder.Clear();

    // Asks for the case count while a notification is being delivered. The counts 0 and 2 show
    // that the old source is already gone when the detach is announced, and the new one already
    // linked when the attach is.
    struct CCounter : qel_MReceiver {
        vl_CCaseDataClient& client;
        std::vector<int32_t>& seen;
        CCounter(vl_CCaseDataClient& c, std::vector<int32_t>& s) : client(c), seen(s) {}
        void ReceiveNotification(qel_CNotification&) override { seen.push_back(client.GetCaseCount()); }
    } counter(client, countsSeen);
    counter.ListenTo(&client, kNotifySourceDetached);
    counter.ListenTo(&client, kNotifySourceAttached);
    client.SetUpstream(&other);
    EXPECT_EQ(recorder.log, (vl_Log{"Csrm(0,1)", "Csin(0,1)"}));
    EXPECT_EQ(countsSeen, (std::vector<int32_t>{0, 2}));
}

TEST_F(VlCaseDataClient, DestroyedUpstreamLeavesTheClientDetached)
{
    vl_CCaseDataClient client;
    // Held by a pointer so that the upstream can be destroyed while the client still lives.
    auto doomed = std::make_unique<vl_CTestSource>(std::vector<double>{1, 2, 3});
    client.SetUpstream(doomed.get());
    vl_CChainRecorder recorder(&client);
    doomed.reset();
    EXPECT_EQ(recorder.log, (vl_Log{"Csrm(0,1)"}));
    // The link is cleared when the upstream dies, so the client is not left with a dangling
    // pointer.
    EXPECT_EQ(client.GetUpstream(), nullptr);
    EXPECT_EQ(client.GetCaseCount(), 0);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(VlCaseDataClient, PassesNotificationsOnFromItself)
{
    vl_CCaseDataClient a, b;
    a.SetUpstream(&source);
    b.SetUpstream(&a);
    vl_CChainRecorder recorder(&b);
    b.InsertCases(6, 2, 7); // at the client's count: appended upstream
    b.SetNumber(1, source.x, 9);
    b.RemoveCases(0, 2);
    b.SelectCases(1, true, 2);
    // The source puts its own batch bracket around an attribute change, and the bracket reaches
    // the recorder along with it.
    source.BroadcastAttributeChange(kNotifyAttributeRenamed, source.x);
    EXPECT_EQ(recorder.log, (vl_Log{"Ccin(6,2;tag 7)", "Ccvl(1,1)", "Ccrm(0,2)", "Tslc(1,2)", "NSbg", "Tanc[x]",
                                    "NSen"}));
    // Listeners see b as the sender, although the changes took place at the source.
    for (qel_MNotifier* sender : recorder.senders)
        EXPECT_EQ(sender, &b);
    // 6 cases plus 2 inserted minus 2 removed. The removed ones were the first two, so the old
    // case 2 is now in front.
    EXPECT_EQ(source.GetCaseCount(), 6);
    EXPECT_EQ(source.Numbers()[0], 2);
}

TEST_F(VlCaseDataClient, BatchesOpenUpstreamAndAreMirroredOnce)
{
    vl_CCaseDataClient a, b;
    a.SetUpstream(&source);
    b.SetUpstream(&a);
    vl_CChainRecorder atSource(&source), atA(&a), atB(&b);
    {
        qel_CChangeBatchScope outer(&b);
        {
            qel_CChangeBatchScope inner(&b); // nested: no second bracket
            b.SetNumber(0, source.x, 5);
        }
        b.SetNumber(1, source.x, 6);
        // The inner scope has ended by now, but the batch belongs to the outer one and is still
        // open at the source.
        EXPECT_TRUE(source.IsInChangeBatch());
    }
    const vl_Log expected{"NSbg", "Ccvl(0,1)", "Ccvl(1,1)", "NSen"};
    EXPECT_EQ(atSource.log, expected);
    EXPECT_EQ(atA.log, expected);
    EXPECT_EQ(atB.log, expected);
    EXPECT_FALSE(b.IsInChangeBatch());
    EXPECT_FALSE(source.IsInChangeBatch());
}

TEST_F(VlCaseDataClient, ABatchOpenedElsewhereUpstreamIsNotClosedByTheClient)
{
    vl_CCaseDataClient client;
    client.SetUpstream(&source);
    vl_CChainRecorder recorder(&client);
    source.BeginChangeBatch();
    {
        qel_CChangeBatchScope scope(&client);
        // The client already mirrors the source's open batch, so the scope begins none and must
        // not end one either.
        EXPECT_FALSE(scope.BeganBatch());
    }
    EXPECT_TRUE(source.IsInChangeBatch());
    source.EndChangeBatch();
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "NSen"}));
}

TEST_F(VlCaseDataClient, MappedClientTranslatesRangesCaseByCase)
{
    CEvenClient client;
    client.SetUpstream(&source);
    vl_CChainRecorder recorder(&client);
    ASSERT_EQ(client.GetCaseCount(), 3);
    EXPECT_EQ(client.GetNumber(2, source.x), 4);

    // Upstream values 1 .. 4 changed: own cases 1 and 2 (upstream 2 and 4), one run.
    source.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 1, 4);
    // Upstream 1 and 3 have no own case, while 2 and 4 become 1 and 2. The translated change is
    // bracketed even though it is a single run.
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccvl(1,2)", "NSen"}));
    recorder.Clear();

    // Own cases 0 and 1 are selected, which are upstream 0 and 2.
    client.SelectCases(0, true, 2);
    EXPECT_EQ(source.GetSelection()->GetCount(), 2);
    EXPECT_TRUE(source.IsSelected(0));
    EXPECT_TRUE(source.IsSelected(2));
    EXPECT_EQ(client.CountSelected(), 2);
    EXPECT_TRUE(client.GetSelection()->Contains(1));
    // The client's selection uses own indexes. Upstream 2 is selected, but own case 2 is upstream
    // 4, which is not.
    EXPECT_FALSE(client.GetSelection()->Contains(2));
}

TEST_F(VlCaseDataClient, MappedClientRemovesScatteredCasesFromTheTop)
{
    CEvenClient client;
    client.SetUpstream(&source); // own 0, 1, 2 are upstream 0, 2, 4
    vl_CChainRecorder atSource(&source);
    qel_CIndexSet set;
    set.Add(0);
    set.Add(2);
    // Each removal shifts the cases above it. Taking upstream 4 first leaves 0 valid, whereas
    // removing 0 first would move 4 down to 3.
    client.RemoveCasesInSet(set);
    EXPECT_EQ(atSource.log, (vl_Log{"NSbg", "Ccrm(4,1)", "Ccrm(0,1)", "NSen"}));
    EXPECT_EQ(source.Numbers(), (std::vector<double>{1, 2, 3, 5}));
}

TEST_F(VlCaseDataClient, UnmappedClientForwardsRangesUnchanged)
{
    vl_CCaseDataClient client;
    client.SetUpstream(&source);
    vl_CChainRecorder atSource(&source);
    client.RemoveCases(1, 3);
    qel_CIndexSet set;
    set.AddRange(0, 1);
    client.SelectCases(0, true, 2);
    // One notification for each range and no batch bracket, unlike the mapped client, which goes
    // case by case.
    EXPECT_EQ(atSource.log, (vl_Log{"Ccrm(1,3)", "Tslc(0,2)"}));
    // With no mapping there is nothing to translate, so the client returns the upstream's own
    // selection object.
    EXPECT_EQ(client.GetSelection(), source.GetSelection());
}

TEST_F(VlCaseDataClient, CategorizationsComeFromUpstream)
{
    // A source whose attributes all use categorization 3 of its list.
    class CCategorizedSource final : public vl_CHomoCaseArray {
    public:
        void GetAttributeCategorization(const vl_CAttributeReference&, vl_CCategoryReference& out) const override
        {
            out = vl_CCategoryReference(&list, 3);
        }
        // Mutable, so that the const method above gets a non-const pointer to it.
        mutable vl_CCategorizationList list;
    } categorized;
    vl_CCaseDataClient client;
    // Starts with a real list and index, so that the detached client is seen to reset it rather
    // than leave it alone.
    vl_CCategoryReference out(&categorized.list, 9);
    client.GetAttributeCategorization(source.x, out);
    EXPECT_EQ(out, vl_CCategoryReference(nullptr, -1));
    client.SetUpstream(&categorized);
    client.GetAttributeCategorization(source.x, out);
    EXPECT_EQ(out, vl_CCategoryReference(&categorized.list, 3));
}
