# bash completion for qdprop: commands, their options, files and folders, the catalogue's
# subcommands.
_qdprop() {
    local cur prev words cword
    _init_completion || return

    local commands="file folder show exif profile catalogue help"
    local catalogue="list show move forget"
    local run="--record --json --script --gui --screenshot --profile --help"

    case $prev in
        --profile | --screenshot)
            _filedir -d
            return
            ;;
        --record | --json | --script)
            _filedir
            return
            ;;
        --allow-memo-edit)
            COMPREPLY=($(compgen -W "0 1" -- "$cur"))
            return
            ;;
    esac

    # The command is the first word that is no option nor an option's value.
    local i command="" sub=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --profile) ((i++)) ;;
            -*) ;;
            *)
                if [[ -z $command ]]; then
                    command=${words[i]}
                elif [[ $command == catalogue && -z $sub ]]; then
                    sub=${words[i]}
                fi
                ;;
        esac
    done

    case $command in
        "")
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--profile --version --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            fi
            ;;
        file)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$run --allow-memo-edit --host-image --host-bitmap" -- "$cur"))
            else
                _filedir
            fi
            ;;
        folder)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$run" -- "$cur"))
            else
                _filedir -d
            fi
            ;;
        show | exif)
            if [[ $cur == -* ]]; then
                local options="--profile --help"
                [[ $command == exif ]] && options+=" --json"
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            else
                _filedir
            fi
            ;;
        profile)
            COMPREPLY=($(compgen -W "--profile --help" -- "$cur"))
            ;;
        help)
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            ;;
        catalogue)
            case $sub in
                "") COMPREPLY=($(compgen -W "$catalogue --profile --help" -- "$cur")) ;;
                list) COMPREPLY=($(compgen -W "--json --profile --help" -- "$cur")) ;;
                *)
                    if [[ $cur == -* ]]; then
                        COMPREPLY=($(compgen -W "--profile --help" -- "$cur"))
                    else
                        _filedir
                    fi
                    ;;
            esac
            ;;
    esac
} && complete -F _qdprop qdprop
