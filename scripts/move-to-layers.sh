#!/usr/bin/env bash
# Moves files from the folders of the old tree into the layers (core/, ui/,
# features/, app/) and rewrites the includes that name the old places.
# Re-runnable: files that arrive later at an old place (a branch written
# before the move) are moved and their includes rewritten by running it again.
#   app/theme/              → ui/theme/
#   app/desktop/ (the kit)  → ui/kit/        (the desktop shell stays in app/desktop/)
#   app/router/ (navigation primitives) → ui/navigation/ (the route table stays in app/router/)
#   core/widgets/           → ui/widgets/
#   core/platform/linux/    → platform/linux/
# tests/ follows the same rules.
set -euo pipefail
cd "$(dirname "$0")/.."

# The desktop shell: frame, sidebar, toolbar, page transitions, start-up shell.
SHELL_UNITS='desktop_frame|desktop_page_transitions|desktop_sheet|sidebar|sidebar_item|toolbar|startup_shell|entry_showcase'
SHELL_TESTS='desktop_frame_test|desktop_frame_routing_test|page_transitions_test'
NAVIGATION_UNITS='router|router_provider|router_view|route_definition|route_match'
NAVIGATION_TESTS='router_test'

move() { # from, to
    [[ -e "$1" ]] || return 0
    mkdir -p "$(dirname "$2")"
    if git ls-files --error-unmatch "$1" >/dev/null 2>&1; then
        git mv "$1" "$2"
    else
        mv "$1" "$2"
    fi
}

move_folder() { # from folder, to folder, [regex of names that stay]
    local from=$1 to=$2 keep=${3:-}
    [[ -d "$from" ]] || return 0
    local file name
    for file in "$from"/*; do
        [[ -f "$file" ]] || continue
        name=$(basename "$file")
        if [[ -n "$keep" ]] && [[ "${name%.*}" =~ ^($keep)$ ]]; then
            continue
        fi
        move "$file" "$to/$name"
    done
    rmdir "$from" 2>/dev/null || true
}

move_only() { # from folder, to folder, regex of names that move
    local from=$1 to=$2 only=$3
    [[ -d "$from" ]] || return 0
    local file name
    for file in "$from"/*; do
        [[ -f "$file" ]] || continue
        name=$(basename "$file")
        if [[ "${name%.*}" =~ ^($only)$ ]]; then
            move "$file" "$to/$name"
        fi
    done
}

for root in src tests; do
    move_folder "$root/app/theme" "$root/ui/theme"
    move_folder "$root/core/widgets" "$root/ui/widgets"
    move_folder "$root/core/platform/linux" "$root/platform/linux"
done
move_folder src/app/desktop src/ui/kit "$SHELL_UNITS"
move_folder tests/app/desktop tests/ui/kit "$SHELL_TESTS"
move_only src/app/router src/ui/navigation "$NAVIGATION_UNITS"
move_only tests/app/router tests/ui/navigation "$NAVIGATION_TESTS"
# Single units (path without extension under src/, old → new): shared data
# moves to the area that owns it, navigation state to the kit.
UNITS=(
    features/home/providers/user_profile_provider:core/providers/user_profile_provider
    features/home/providers/wallets_notifier:features/wallets/providers/wallets_notifier
    features/home/providers/budget_status_notifier:features/budget/providers/budget_status_notifier
    features/home/providers/today_transactions_notifier:features/transactions/providers/today_transactions_notifier
    features/home/providers/selected_bottom_nav_index_provider:ui/navigation/selected_bottom_nav_index_provider
    features/planning/providers/planning_segment_provider:ui/navigation/planning_segment_provider
    features/planning/providers/planning_tutorial_request_provider:features/tutorial/providers/planning_tutorial_request_provider
    features/analytics/utils/analytics_tutorial_keys:features/tutorial/analytics_tutorial_keys
    features/goals/utils/goals_tutorial_keys:features/tutorial/goals_tutorial_keys
    features/transactions/utils/format_zelk_amount:core/utils/format_zelk_amount
)
unit_rewrites=()
old_names="app/theme/|core/widgets/|core/platform/linux/|app/desktop/|app/router/(${NAVIGATION_UNITS})\\.h"
for pair in "${UNITS[@]}"; do
    from=${pair%%:*}
    to=${pair##*:}
    for ext in h cpp; do
        move "src/$from.$ext" "src/$to.$ext"
    done
    move "tests/${from}_test.cpp" "tests/${to}_test.cpp"
    unit_rewrites+=(-e "s@#include \"${from}\\.h\"@#include \"${to}.h\"@")
    old_names+="|${from}\\.h"
done
# The route table's declaration only: app/router/app_routes.cpp defines it.
move src/app/router/app_routes.h src/ui/navigation/route_table.h
unit_rewrites+=(-e 's@#include "app/router/app_routes\.h"@#include "ui/navigation/route_table.h"@')
old_names+="|app/router/app_routes\\.h"
# The door through which a new expense reaches the budgets: declared by
# transactions, filled by budget (budget/providers/budget_local_update.cpp).
move src/features/budget/providers/budget_local_update.h src/features/transactions/services/budget_local_update.h
unit_rewrites+=(-e 's@#include "features/budget/providers/budget_local_update\.h"@#include "features/transactions/services/budget_local_update.h"@')
old_names+="|features/budget/providers/budget_local_update\\.h"
move tests/features/home/providers/wallets_notifier_add_wallet_test.cpp \
    tests/features/wallets/providers/wallets_notifier_add_wallet_test.cpp

# Includes that name an old place, in every source of the tree; their include
# blocks are sorted again (clang-format on those lines only).
git ls-files -co --exclude-standard -- src tests bench runner |
    grep -E '\.(h|cpp)$' |
    while read -r file; do [[ -f "$file" ]] && echo "$file"; done |
    xargs -r grep -lE "#include \"(${old_names})" |
    while read -r file; do
        sed -i -E \
            -e 's@#include "app/theme/@#include "ui/theme/@' \
            -e 's@#include "core/widgets/@#include "ui/widgets/@' \
            -e 's@#include "core/platform/linux/@#include "platform/linux/@' \
            -e 's@#include "app/desktop/@#include "ui/kit/@' \
            -e "s@#include \"ui/kit/(${SHELL_UNITS})\\.h\"@#include \"app/desktop/\\1.h\"@" \
            -e "s@#include \"app/router/(${NAVIGATION_UNITS})\\.h\"@#include \"ui/navigation/\\1.h\"@" \
            "${unit_rewrites[@]}" "$file"
        if command -v clang-format >/dev/null; then
            first=$(grep -n '^#include' "$file" | head -1 | cut -d: -f1)
            last=$(grep -n '^#include' "$file" | tail -1 | cut -d: -f1)
            clang-format -i --lines="$first:$last" "$file"
        fi
    done || true
