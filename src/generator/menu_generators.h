#pragma once

#include "generator/generated_code.h"
#include "generator/menu_settings.h"
#include "model/menu_item_list.h"

namespace larkspan {

// Pure functions of the item list and a settings record; none can fail.
GeneratedCode GenerateHorizontalMenu(const MenuItemList& items,
                                     const HorizontalMenuSettings& settings);
GeneratedCode GenerateVerticalMenu(const MenuItemList& items, const VerticalMenuSettings& settings);
GeneratedCode GenerateComboBoxMenu(const MenuItemList& items, const ComboBoxMenuSettings& settings);

} // namespace larkspan
