// SelectEditorBench: the select editors' mouse moves over 10,000 box instances, each next to the bare
// work it cannot avoid, measured in the same run; the ratios of editor to bare loop are printed at the end.
#include "RatioReporter.h"

#include <ZymDataCore/ADBView.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ASceneNodeElement.h>
#include <ZymDataCore/ASceneNodeInstanceElement.h>
#include <ZymDataCore/ASystemId.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymDataView/AContextEvent.h>
#include <ZymDataView/AEditorMgr.h>
#include <ZymDataView/ASelectEditor.h>
#include <ZymDataView/ASelectEditorByRect.h>
#include <ZymDataView/AView3d.h>
#include <ZymDataView/NodePrj2d.h>
#include <ZymVizCore/ACameraOperator.h>
#include <ZymVizCore/ARenderService.h>
#include <ZymVizCore/ARenderServiceManager.h>
#include <ZymVizCore/ARenderWindow.h>
#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/ASceneManager.h>
#include <ZymVizData/AViewport.h>
#include <ZymVizData/GrphUtil.h>
#include <ZymVizGeom/AEntityTools.h>

#include <AMath/Ray.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ZymCore;

namespace
{

// The second argument of every benchmark: the editor's handler, or the bare loop.
enum Road
{
    kEditor = 0,
    kBare = 1
};

const int kSide = 100; // boxes a row; kSide * kSide instances
const int kPixels = 1000;

// A window that draws nothing: the handlers are called directly, so no frame is asked for.
class QuietWindow : public ARenderWindow
{
public:
    QuietWindow() : ARenderWindow(nullptr) {}
    bool Initialize() override { return true; }
    void Destroy() override {}
    void BeginRender() override {}
    void EndRender() override {}
    void Flush() override {}
    unsigned long GetPixel(int, int) const override { return 0; }
    void SaveAsFile(const std::wstring&) override {}
};

class QuietService : public ARenderService
{
public:
    std::shared_ptr<ARenderWindow> CreateRenderWindow(AWindowHandle) override
    {
        return std::make_shared<QuietWindow>();
    }
    std::shared_ptr<ARenderDevice> CreateRenderDevice() override { return nullptr; }
    std::shared_ptr<AOcclusionQueryTest> CreateOcclusionQueryTest(const ACamera*, const AViewport*) override
    {
        return nullptr;
    }
};

// A box of 100 units from the origin, one mesh entity shared by every instance's node.
class BoxType : public ASceneNodeElement
{
protected:
    std::shared_ptr<ASceneNode> CreateSceneNode(AModelContext&) override
    {
        auto node = std::make_shared<AEntitySceneNode>();
        node->SetEntity(AEntityTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z,
                                              AMath::Vector3(100, 100, 100)));
        return node;
    }
};

// A kSide x kSide grid of box instances, 150 units apart, shown by a view over a quiet window of
// kPixels square that looks down on the whole grid. Made once.
struct Scene
{
    Scene()
    {
        auto service = std::make_shared<QuietService>();
        service->SetName(L"RenderServiceGL");
        ARenderServiceManager::Instance().AddObject(service);

        document.New();
        AUndoSetter quiet(&document);
        const AObjectId type = document.AddElement(std::make_shared<BoxType>(), true);
        std::shared_ptr<AElementTable> table = document.FindTable(ASystemId::DBViewTable);
        auto dbView =
            std::dynamic_pointer_cast<ADBView>(document.FindElement(*table->GetElementIds().begin()));
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
            {
                auto box = std::make_shared<ASceneNodeInstanceElement>();
                box->SetTypeElementId(type);
                box->SetTranslation(AMath::Vector3(150.0 * i, 150.0 * j, 0));
                dbView->AddInstance(document.AddElement(box, false));
                box->Regenerate(14);
            }
        view.SetDocument(&document);
        view.Initialize(nullptr);
        view.OnSize(kPixels, kPixels);
        AViewport* viewport = view.GetRenderWindow()->GetViewport();
        ACameraOperator(view.GetSceneManager()->GetCamera(), viewport)
            .FitAll(view.GetSceneManager()->GetBBox());
    }

    ADocument document;
    AView3d view;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

AContextEvent MouseAt(double x, double y, uint32_t flags)
{
    AContextEvent event;
    event.x = x;
    event.y = y;
    event.flags = flags;
    return event;
}

// One pointer move of the click editor over a box near the middle of the grid, or the bare loop:
// the same pick ray against every node's box under the node's transform.
void BM_Hover(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    Scene& scene = TheScene();
    AEditorMgr& manager = *scene.view.GetEditorMgr();
    auto editor = std::make_shared<ASelectEditor>();
    manager.PushEditor(editor);
    ASceneManager& sceneManager = *scene.view.GetSceneManager();
    const ACamera& camera = *sceneManager.GetCamera();
    const AViewport& viewport = *scene.view.GetRenderWindow()->GetViewport();
    const int x = kPixels / 2 + 3, y = kPixels / 2 + 3;
    AContextEvent move = MouseAt(x, y, 0);
    int hits = 0;
    for (auto _ : state)
    {
        if (road == kEditor)
        {
            editor->OnMouseMove(move);
            hits = static_cast<int>(sceneManager.GetSelectedNodes(ASceneManager::HighlightLayer).size());
        }
        else
        {
            const AMath::Ray ray = GrphUtil::ComputeScreenRay(x, y, camera, viewport);
            hits = 0;
            for (const std::shared_ptr<ASceneNode>& node : sceneManager.GetNodes(ASceneManager::SceneLayer))
            {
                AMath::AxisAlignedBox box = node->GetBBox();
                box.transform(node->GetTransform());
                if (ray.intersects(box).first)
                    ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["nodes"] = static_cast<double>(sceneManager.GetNodes(ASceneManager::SceneLayer).size());
    state.counters["hits"] = hits;
    manager.ClearAllEditors();
    sceneManager.ClearSelectedNodes(ASceneManager::HighlightLayer);
}

// One band move of the band editor over the projections it took at start, the band holding about
// one box in a hundred, or the bare loop: eight comparisons a projection.
void BM_BandMove(benchmark::State& state)
{
    const Road road = static_cast<Road>(state.range(0));
    Scene& scene = TheScene();
    AEditorMgr& manager = *scene.view.GetEditorMgr();
    auto editor = std::make_shared<ASelectEditorByRect>();
    manager.PushEditor(editor);
    ASceneManager& sceneManager = *scene.view.GetSceneManager();
    const double x0 = kPixels * 0.45, y0 = kPixels * 0.45, x1 = kPixels * 0.55, y1 = kPixels * 0.55;
    AContextEvent press = MouseAt(x0, y0, AContextEvent::LeftButton);
    editor->OnLButtonDown(press);
    AContextEvent move = MouseAt(x1, y1, AContextEvent::LeftButton);
    int inside = 0;
    for (auto _ : state)
    {
        if (road == kEditor)
        {
            editor->OnMouseMove(move);
            inside = static_cast<int>(sceneManager.GetSelectedNodes(ASceneManager::HighlightLayer).size());
        }
        else
        {
            inside = 0;
            for (const std::shared_ptr<NodePrj2d>& projection : editor->GetProjections())
            {
                bool in = true;
                for (int i = 0; i < 8 && in; ++i)
                {
                    const AMath::Vector2& p = projection->m_Points[i];
                    in = x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1;
                }
                inside += in ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["projections"] = static_cast<double>(editor->GetProjections().size());
    state.counters["inside"] = inside;
    manager.ClearAllEditors();
    sceneManager.ClearNodes(ASceneManager::OverlayLayer);
    sceneManager.ClearSelectedNodes(ASceneManager::HighlightLayer);
}

} // namespace

BENCHMARK(BM_Hover)->ArgNames({"road"})->Arg(kEditor)->Arg(kBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandMove)->ArgNames({"road"})->Arg(kEditor)->Arg(kBare)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("select editor / bare loop over 10,000 instances (goal: at most 2)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
