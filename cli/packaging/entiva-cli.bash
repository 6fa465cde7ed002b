# bash completion for entiva-cli. The commands and each command's options are read from the
# program's own --help, so that they follow the program; schema identifiers come from
# `entiva-cli schemas`, and file names are offered by the extension each place takes.

# The help text, read once per shell.
_entiva_cli_help() {
    [[ -n ${_entiva_cli_help_text-} ]] || _entiva_cli_help_text=$("$1" --help 2>/dev/null)
    printf '%s\n' "$_entiva_cli_help_text"
}

# The commands: the lines of the help's command list that start with two spaces and a name.
_entiva_cli_commands() {
    _entiva_cli_help "$1" | awk '/^commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }'
}

# The options named in one command's part of the help, and those every command takes.
_entiva_cli_options() {
    _entiva_cli_help "$1" |
        awk -v cmd="$2" '/^  [a-z]/ { on = ($1 == cmd) } /^[^ ]/ { on = 0 } on' |
        grep -oE '(^|[][ (|])--?[a-z][a-z-]*' | sed 's/^[][ (|]//'
    printf '%s\n' --schema-dir --config-dir
}

# The options that take a value: those the help shows followed by a word in capitals (-o OUT.ntm).
_entiva_cli_value_options() {
    _entiva_cli_help "$1" | grep -oE '(^|[][ (|])--?[a-z][a-z-]* [A-Z]' | sed 's/^[][ (|]//; s/ [A-Z]$//' | sort -u
}

# The schema identifiers, from the folder the command line names if it names one.
_entiva_cli_schema_ids() {
    local program=$1
    shift
    "$program" schemas "$@" 2>/dev/null | cut -f1
}

_entiva_cli() {
    local cur prev words cword
    _init_completion || return

    local program=${words[0]} command= i
    local -a schema_args=() positional=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --schema-dir | --config-dir) schema_args+=("${words[i]}" "${words[i + 1]}") ;;
        esac
    done
    # The command comes first; then the positional words (a word after an option that takes a value
    # is that option's value).
    ((cword > 1)) && command=${words[1]}
    for ((i = 2; i < cword; i++)); do
        case ${words[i]} in
            -*) _entiva_cli_value_options "$program" | grep -qx -- "${words[i]}" && ((i++)) ;;
            *) positional+=("${words[i]}") ;;
        esac
    done

    if [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_entiva_cli_commands "$program") --help --version" -- "$cur")
        return
    fi

    case $prev in
        --schema-dir | --config-dir | --templates)
            _filedir -d
            return
            ;;
        --to | --dbms)
            mapfile -t COMPREPLY < <(compgen -W "$(_entiva_cli_schema_ids "$program" "${schema_args[@]}")" -- "$cur")
            return
            ;;
        --kind)
            mapfile -t COMPREPLY < <(compgen -W "domain generator sequence table column relationship view routine" -- "$cur")
            return
            ;;
        --exclude)
            compopt -o nospace
            mapfile -t COMPREPLY < <(compgen -W "TABLE= VIEW= ROUTINE= SEQUENCE= GENERATOR=" -- "$cur")
            return
            ;;
        --drop | --alter-script)
            _filedir sql
            return
            ;;
        -o)
            case $command in
                generate) _filedir sql ;;
                export-image) _filedir '@(png|jpg|bmp|gif|wmf|svg|pdf)' ;;
                report) _filedir -d ;;
                *) _filedir ntm ;;
            esac
            return
            ;;
        --page | --zoom | --set | --connect | --connection | --timeout | --schema | --label | \
            --description | --contains | --replace | --prefix | --append | --revision | --terminator | -c)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_entiva_cli_options "$program" "$command" | sort -u)" -- "$cur")
        return
    fi

    case $command in
        schemas) ;;
        datatypes)
            ((${#positional[@]} == 0)) &&
                mapfile -t COMPREPLY < <(compgen -W "$(_entiva_cli_schema_ids "$program" "${schema_args[@]}")" -- "$cur")
            ;;
        sql) _filedir sql ;;
        catalog | reverse) ;;
        archive)
            if ((${#positional[@]} == 0)); then
                _filedir ntm
            elif ((${#positional[@]} == 1)); then
                mapfile -t COMPREPLY < <(compgen -W "list add restore delete" -- "$cur")
            fi
            ;;
        compare)
            ((${#positional[@]} < 2)) && _filedir ntm
            ;;
        *)
            ((${#positional[@]} == 0)) && _filedir ntm
            ;;
    esac
} &&
    complete -F _entiva_cli entiva-cli
