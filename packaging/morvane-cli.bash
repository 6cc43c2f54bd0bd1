# bash completion for morvane-cli
_morvane_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W 'serial extension upper lower replace undo --help --version' -- "$cur"))
        return
    fi
    command=${COMP_WORDS[1]}
    case $prev in
        --order)
            COMPREPLY=($(compgen -W 'name natural modified taken size' -- "$cur"))
            return
            ;;
        --ext|--name|--digits|--start|--to|--find|--replace)
            return
            ;;
    esac
    local options='--apply --yes --order --reverse --via-temporary-names --json -0 --help'
    case $command in
        serial) options="--ext --name --digits --start $options" ;;
        extension) options="--ext --to $options" ;;
        upper|lower) options="--ext $options" ;;
        replace)
            options="--ext --find --replace --regex --ignore-case --include-extension --nfc"
            options="$options --ascii-halfwidth --kana-fullwidth --space-halfwidth"
            options="$options --apply --yes --order --reverse --via-temporary-names --json -0"
            ;;
        undo)
            COMPREPLY=($(compgen -W '--apply --json --help' -- "$cur"))
            return
            ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
    fi
}
complete -F _morvane_cli morvane-cli
