/*
 * Hands large batches of childless, freely freeable children to a background thread, one batch at
 * a time.
 */
#include "VEDisposer.h"

#include "VEComponentBase.h"

TVEDisposer::~TVEDisposer()
{
    Wait();
}

void TVEDisposer::FreeChildren(TVEComponent& parent)
{
    const int threshold = Threshold();
    if (parent.Children().Count() < threshold)
        return;
    std::vector<std::unique_ptr<TVEComponent>> taken = parent.TakeChildrenIf(
        [](const TVEComponent& c) { return c.ClassInfo().FreeAnywhere() && c.Children().IsEmpty(); });
    // Too few were taken, so they are destroyed here when taken leaves scope.
    if (int(taken.size()) < threshold)
        return;
    Free(std::move(taken));
}

void TVEDisposer::Wait()
{
    if (m_Freeing.valid())
        m_Freeing.get();
}
