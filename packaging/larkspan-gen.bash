# bash completion for larkspan-gen                          -*- shell-script -*-
# Templates, options and fields are asked of the larkspan-gen being completed, so the
# completion follows whatever that copy supports.

# The template ids, one a line.
_larkspan_gen_templates()
{
    "$1" --list-templates 2>/dev/null
}

# The long options that --help lists; the known ones when it lists none.
_larkspan_gen_options()
{
    local options
    options=$("$1" --help 2>/dev/null |
        sed -n -E 's/^[[:space:]]+(-[[:alnum:]],[[:space:]]*)?(--[[:alnum:]-]+).*/\2/p')
    [[ -n $options ]] ||
        options='--help --version --project --set --part --output --check --strict --current --inject --site-root --dry-run --require-markers --menu --list-menus --list-fields --list-themes --list-templates --import --import-id --import-selector --import-base --import-format --export --csv-delimiter --csv-raw'
    printf '%s\n' "$options"
}

_larkspan_gen()
{
    local cur prev words cword split
    _init_completion -s -n = || return

    local gen=${words[0]}

    case $prev in
        --project | --output | --inject | --import)
            _filedir
            return
            ;;
        --site-root)
            _filedir -d
            return
            ;;
        --export)
            COMPREPLY=($(compgen -W 'json hugo jekyll csv' -- "$cur"))
            return
            ;;
        --import-format)
            COMPREPLY=($(compgen -W 'html csv json hugo jekyll' -- "$cur"))
            return
            ;;
        --csv-delimiter)
            COMPREPLY=($(compgen -W 'comma semicolon tab' -- "$cur"))
            return
            ;;
        --current | --import-id | --import-selector | --import-base)
            return
            ;;
        --menu)
            # The menus of the project given on the line, as larkspan-gen reads it.
            local i project=
            for ((i = 1; i < cword - 1; i++)); do
                case ${words[i]} in
                    --project) project=${words[i + 1]} ;;
                    --project=*) project=${words[i]#--project=} ;;
                esac
            done
            [[ -n $project ]] || return
            COMPREPLY=($(compgen -W "$("$gen" --project "$project" --list-menus 2>/dev/null)" \
                -- "$cur"))
            return
            ;;
        --part)
            COMPREPLY=($(compgen -W 'head body page' -- "$cur"))
            return
            ;;
        --set)
            # The first positional word is the template; only its fields can be set.
            local i template=
            for ((i = 1; i < cword; i++)); do
                case ${words[i]} in
                    --project | --set | --part | --output | --current | --site-root | --import | \
                        --import-id | --import-selector | --import-base | --import-format | \
                        --export | --csv-delimiter | --menu) ((i++)) ;;
                    -*) ;;
                    *)
                        template=${words[i]}
                        break
                        ;;
                esac
            done
            [[ -n $template ]] || return
            # theme=NAME: the template's themes, whose names may hold blanks.
            local themes
            themes=$("$gen" "$template" --list-themes 2>/dev/null)
            if [[ $cur == theme=* ]]; then
                local name
                while IFS= read -r name; do
                    [[ -n $name && $name == "${cur#theme=}"* ]] &&
                        COMPREPLY+=("theme=$(printf '%q' "$name")")
                done <<<"$themes"
                return
            fi
            [[ $cur != *=* ]] || return
            local fields
            fields=$("$gen" "$template" --list-fields 2>/dev/null | cut -d= -f1)
            [[ -n $themes ]] && fields+=$'\n'theme
            COMPREPLY=($(compgen -W "$fields" -S = -- "$cur"))
            compopt -o nospace
            return
            ;;
        --help | -h | --version | --list-templates)
            return
            ;;
    esac
    $split && return

    local i has_template=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --project | --set | --part | --output | --current | --site-root | --import | \
                --import-id | --import-selector | --import-base | --import-format | \
                --export | --csv-delimiter | --menu) ((i++)) ;;
            -*) ;;
            *) has_template=1 ;;
        esac
    done

    if [[ $cur == -* || -n $has_template ]]; then
        COMPREPLY=($(compgen -W "$(_larkspan_gen_options "$gen")" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$(_larkspan_gen_templates "$gen")" -- "$cur"))
    fi
} &&
    complete -F _larkspan_gen larkspan-gen
