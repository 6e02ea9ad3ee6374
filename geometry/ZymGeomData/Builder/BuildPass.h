// BuildPass: what one build, or one modification query, has learnt about each builder it reached.
#pragma once

namespace ZymCore
{

class ABuildSource;

// A builder reached along several paths of a graph is built, and asked whether it is modified, once
// per pass; a builder reached again while it is still being worked on (a cycle of inputs) is
// answered at once instead of recursing. Within a pass, an answer "modified" can only go stale
// towards "rebuilt in this pass", which a reader must treat the same way, so remembered answers stay
// right for the whole pass. Everything runs on one thread.
namespace BuildPass
{

enum Visit
{
    NotVisited,
    InProgress,
    Done
};

struct Entry
{
    Visit built = NotVisited;
    Visit queried = NotVisited;
    bool modified = false;
};

// Joins the pass under way, or starts one that ends with this scope.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_Started;
};

// The builder's entry in the pass under way; only valid inside a Scope. Entries stay where they are
// while others are added.
Entry& Of(const ABuildSource* builder);

} // namespace BuildPass

} // namespace ZymCore
