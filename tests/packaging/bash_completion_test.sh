#!/usr/bin/env bash
# Completes larkspan-gen command lines the way bash does on Tab, with the real bash-completion
# library, the completion file as installed and the larkspan-gen of this build, and compares
# the candidates offered.
# Usage: bash_completion_test.sh FOLDER-OF-LARKSPAN-GEN COMPLETION-FILE
set -uo pipefail

gen_dir=$(realpath "$1")
completion=$(realpath "$2")
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/work" "$scratch/newer"
touch "$scratch/work/menu.json" "$scratch/work/notes.txt"
cat >"$scratch/work/site.json" <<'JSON'
{"template": "navbar", "menus": [{"name": "footer", "template": "navbar", "itemsFrom": "main"},
 {"name": "side-bar", "template": "vertical", "items": []}]}
JSON
cd "$scratch/work" || exit 1
PATH="$gen_dir:$PATH"

# Splits line into words as readline does (at blanks, with "=" a word of its own), sets the
# COMP_ variables for the cursor at its end, runs the completion and prints the sorted
# candidates on one line.
candidates() {
    local line=$1 word
    local -a blank_split words=()
    read -r -a blank_split <<<"$line"
    for word in "${blank_split[@]}"; do
        while [[ $word == *=* ]]; do
            [[ -n ${word%%=*} ]] && words+=("${word%%=*}")
            words+=("=")
            word=${word#*=}
        done
        [[ -n $word ]] && words+=("$word")
    done
    [[ $line == *' ' ]] && words+=("")
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _larkspan_gen larkspan-gen "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' ' -
}

passed=0
failed=0
expect() {
    local name=$1 line=$2 want=$3 got
    got=$(candidates "$line")
    if [[ $got == "$want" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s: "%s"\n  want: %s\n  got:  %s\n' "$name" "$line" "$want" "$got"
    fi
}

fields_of() {
    larkspan-gen "$1" --list-fields | cut -d= -f1 | sed 's/$/=/' | sort | paste -sd ' ' -
}

options='--check --csv-delimiter --csv-raw --current --dry-run --export --help --import --import-base --import-format --import-id --import-selector --inject --list-fields --list-menus --list-templates --list-themes --menu --output --part --project --require-markers --set --site-root --strict --version'

templates=$(larkspan-gen --list-templates | sort | paste -sd ' ' -)
expect TemplatesFirst 'larkspan-gen ' "$templates"
expect TemplatePrefix 'larkspan-gen ho' 'horizontal'
expect TemplateAfterAnOptionValue 'larkspan-gen --part body v' 'vertical'
expect OptionsFromHelp 'larkspan-gen --' "$options"
expect OptionPrefix 'larkspan-gen horizontal --p' '--part --project'
expect OptionsOnceTheTemplateIsGiven 'larkspan-gen vertical ' "$options"
expect Parts 'larkspan-gen vertical --part ' 'body head page'
expect PartPrefix 'larkspan-gen vertical --part h' 'head'
expect PartAfterEqualsSign 'larkspan-gen vertical --part=b' 'body'
expect FieldsOfTheTemplate 'larkspan-gen horizontal --set ' "$(fields_of horizontal)"
expect FieldsOfAnotherTemplate 'larkspan-gen combobox --set ' "$(fields_of combobox)"
expect FieldPrefix 'larkspan-gen vertical --set wid' 'width='
expect FieldValueIsLeftToTheUser 'larkspan-gen vertical --set width=' ''
expect ThemeAmongTheFieldsOfATemplateWithThemes 'larkspan-gen navbar --set th' 'theme='
expect NoThemeForATemplateWithout 'larkspan-gen vertical --set th' ''
expect ThemeNames 'larkspan-gen dropdown --set theme=' 'theme=Contrast theme=Dark\ bar theme=Pills theme=Plain theme=Underline'
expect ThemePrefix 'larkspan-gen jumpmenu --set theme=P' 'theme=Pills theme=Plain'
expect ThemeNameWithABlank 'larkspan-gen megamenu --set theme=Da' 'theme=Dark\ bar'
expect NoFieldsWithoutATemplate 'larkspan-gen --set ' ''
expect ProjectFiles 'larkspan-gen horizontal --project m' 'menu.json'
expect OutputFiles 'larkspan-gen horizontal --output n' 'notes.txt'
expect NothingAfterVersion 'larkspan-gen --version ' ''
expect ImportFiles 'larkspan-gen --import m' 'menu.json'
expect ExportFormats 'larkspan-gen --export ' 'csv hugo jekyll json'
expect ImportFormats 'larkspan-gen --import - --import-format h' 'html hugo'
expect CsvDelimiters 'larkspan-gen --import menu.csv --csv-delimiter ' 'comma semicolon tab'
expect CsvDelimiterPrefix 'larkspan-gen --import menu.csv --csv-delimiter s' 'semicolon'
expect TemplateAfterAnImportFile 'larkspan-gen --import menu.json v' 'vertical'
expect SelectorIsLeftToTheUser 'larkspan-gen --import menu.json --import-selector ' ''
expect TemplateAfterAnImportBase 'larkspan-gen --import menu.json --import-base s/ v' 'vertical'
expect MenusOfTheProject 'larkspan-gen --project site.json --menu ' 'footer main side-bar'
expect MenuPrefix 'larkspan-gen --project site.json --menu s' 'side-bar'
expect MenuAfterEqualsSign 'larkspan-gen --project=site.json --menu f' 'footer'
expect NoMenusWithoutAProject 'larkspan-gen --menu ' ''
expect NoMenusOfAnUnreadableProject 'larkspan-gen --project notes.txt --menu ' ''
expect OptionsAfterAMenu 'larkspan-gen --project site.json --menu footer --pa' '--part'

# A larkspan-gen that lists its templates is asked for them.
cat >"$scratch/newer/larkspan-gen" <<STUB
#!/usr/bin/env bash
if [[ \${1-} == --list-templates ]]; then printf 'horizontal\nsidebar\n'; exit 0; fi
exec "$gen_dir/larkspan-gen" "\$@"
STUB
chmod +x "$scratch/newer/larkspan-gen"
PATH="$scratch/newer:$PATH"
expect TemplatesListedByTheCommand 'larkspan-gen ' 'horizontal sidebar'
expect TemplatesListedByTheCommandPrefix 'larkspan-gen s' 'sidebar'

printf '%d passed, %d failed\n' "$passed" "$failed"
[[ $failed -eq 0 ]]
