#pragma once

#include "model/menu_item_list.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace larkspan {

// One menu entry as the generators read it: its texts are views into storage someone else
// keeps (a MenuItemList, or a project file's own text).
struct MenuItemView {
    std::string_view caption;
    std::string_view link;
    int level = 0;
};

// A read-only view of an ordered item list, for the generators and checks: either a
// MenuItemList's items or an array of MenuItemView. It is cheap to copy and refers to storage
// it does not own, which must outlive it.
class MenuItems {
public:
    // Implicit, so that every caller holding a MenuItemList passes it as it is.
    MenuItems(const MenuItemList& list) // NOLINT(google-explicit-constructor)
        : owned_(list.items().data()), count_(list.items().size()) {}
    explicit MenuItems(std::span<const MenuItemView> views)
        : viewed_(views.data()), count_(views.size()) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int Count() const { return static_cast<int>(count_); }

    // Unchecked: 0 <= p < size().
    MenuItemView operator[](std::size_t p) const {
        if (owned_ != nullptr) {
            const MenuItem& item = owned_[p];
            return MenuItemView{item.caption, item.link, item.level};
        }
        return viewed_[p];
    }

    // Precondition 0 <= p < Count(); throws std::out_of_range otherwise.
    MenuItemView ItemAt(int p) const {
        if (p < 0 || p >= Count()) {
            throw std::out_of_range("menu item position out of range");
        }
        return (*this)[static_cast<std::size_t>(p)];
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = MenuItemView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = MenuItemView;

        Iterator(const MenuItems* items, std::size_t p) : items_(items), p_(p) {}
        MenuItemView operator*() const { return (*items_)[p_]; }
        Iterator& operator++() {
            ++p_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++p_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.p_ == b.p_; }

    private:
        const MenuItems* items_;
        std::size_t p_;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

private:
    const MenuItem* owned_ = nullptr;
    const MenuItemView* viewed_ = nullptr;
    std::size_t count_ = 0;
};

// ShownLevels of the items a view shows.
std::vector<int> ShownLevels(MenuItems items);

} // namespace larkspan
