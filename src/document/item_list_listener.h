#pragma once

namespace larkspan {

// Hears each step by which an item list changes, before and after it is made, so that a view
// of the list (a Qt model) can announce the rows it touches. Rows count from 0 in the list as it
// is when the call is made.
class ItemListListener {
public:
    virtual ~ItemListListener() = default;

    virtual void beforeInsert(int /*row*/) {}
    virtual void afterInsert(int /*row*/) {}
    virtual void beforeRemove(int /*row*/) {}
    virtual void afterRemove(int /*row*/) {}
    // The count rows from first on move so that the first of them lands at to.
    virtual void beforeMove(int /*first*/, int /*count*/, int /*to*/) {}
    virtual void afterMove(int /*first*/, int /*count*/, int /*to*/) {}
    // Rows first..last hold other texts or levels.
    virtual void changed(int /*first*/, int /*last*/) {}
    // The whole list is replaced.
    virtual void beforeReset() {}
    virtual void afterReset() {}
};

} // namespace larkspan
