// A document of the program's kind without the program: for engine tests that need a
// document, its page and components on it, with no platform.
#pragma once

#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_FourCharCode.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Registers the classes of the framework, of the engine's bottom layers and component
// bases, then those of the layers the tests name, in the program's order, and the document
// types (so a test registers no layer above the one it tests). Installs the program's
// texts, offscreen ports in memory, grey art for every icon and a text engine that keeps
// text and draws none (the program's art and text are the platform's to draw), and records
// the alerts instead of showing them. Makes an
// untitled document whose page content is shown on a test window of 800 by 600 (a backing
// store in memory: text measures 6 pixels a byte), bound to the document as the program's
// page window binds it. Components come through the content's CreateComponent, the call
// the tool shelf's click makes. Each test has a folder of its own for files; the
// document's changes are dropped at the end, so nothing asks to save.
class vl_CPageDocumentTest : public ::testing::Test {
protected:
    // A layer's start-up registration routine (vl_RegisterCollectionLayer, say).
    using LayerRegistration = void (*)();
    // The routines of the layers above the component bases that the tests reach, bottom
    // layer first.
    explicit vl_CPageDocumentTest(std::vector<LayerRegistration> layers);
    ~vl_CPageDocumentTest() override;
    void SetUp() override;
    void TearDown() override;

    vl_CDocument& Document() const { return *mDocument; }
    vl_CContainerContent& Content() const;
    // The page in use (the one shown on the window).
    bdl_COverlapFrameContainer& Page() const { return Content().GetPage(); }
    CTestWindow& Window() { return mWindow; }
    // The alerts shown since the test began, as "stop: text" or "note: text".
    const std::vector<std::string>& Alerts() const;

    // A new component of the class with its frame's corner at the page point, made as a
    // click of the tool does (the document marked changed); its frame is the page's
    // target. Null (and a failure) when the class makes nothing.
    bdl_CComponentFrame* Place(qel_FourCC componentClass, double h, double v);
    template <class Frame>
    Frame* Place(qel_FourCC componentClass, double h, double v)
    {
        auto* frame = dynamic_cast<Frame*>(Place(componentClass, h, v));
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // A click at the canvas point through the window's dispatcher, the button already up
    // for any tracker the press starts; `when` is the event's time in ticks.
    bool Click(const qel_CPoint& canvas, uint32_t when = 0);
    // Opens the file as a new document, which replaces the one shown; false (and a
    // failure) when it does not open.
    bool OpenDocument(const std::filesystem::path& file);

    std::filesystem::path mFolder;

private:
    void Show();

    CTestWindow mWindow{800, 600};
    std::unique_ptr<vl_CDocument> mDocument;
    std::vector<LayerRegistration> mLayers;
    struct SServices;
    std::unique_ptr<SServices> mServices;
    bool mContentFactorySet = false;
};
