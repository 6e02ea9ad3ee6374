// The occlusion test interface: Begin and End do nothing of their own.
#include <ZymVizCore/AOcclusionQueryTest.h>

namespace ZymCore
{

AOcclusionQueryTest::AOcclusionQueryTest(const ACamera*, const AViewport*) {}

AOcclusionQueryTest::~AOcclusionQueryTest() = default;

bool AOcclusionQueryTest::Begin()
{
    return true;
}

void AOcclusionQueryTest::End() {}

} // namespace ZymCore
