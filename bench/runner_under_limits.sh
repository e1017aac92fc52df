#!/usr/bin/env bash
# The runner `quelmora` held to a limit of its whole process, as wire_probe's
# rows 22 to 24 hold the stand-in alone, while that row's clients hit its
# stand-in and the sample reader signs in: whether the runner lives through
# them, and whether the reader is signed in (the user tab then names the
# sample reader, 林小川). Prints wire_probe's line for the row (what its
# clients saw, and whether the runner's process lived), then the runner's end
# and the sign-in; the transcript stays in the temporary home it names.
# Run it as root, from the top of the source tree, after a release build:
# row 23 runs the runner as `nobody`, for the kernel holds root to no process
# limit (its home is given to that user).
#
#   bench/runner_under_limits.sh ROW [QUELMORA [WIRE_PROBE]]
#     22  prlimit --as=700000000           (700 MB of address space)
#     23  runuser -u nobody, prlimit --nproc=60
#     24  prlimit --nofile=1024:           (the soft limit)
#   QUELMORA is build/release/app/quelmora and WIRE_PROBE
#   build/release/bench/wire_probe unless given. LOGIN_TAP names what the
#   sign-in taps (default "登  录", the caption drawn in the button's picture,
#   which the runner looks up in tools/pictures/pictures.json the first time
#   it needs it: a runner out of descriptors then finds no caption; tap
#   logInImg, the picture's name, needs no file).
set -euo pipefail
# A runner that died leaves no reader on its commands' pipe.
trap '' PIPE

row=${1:-}
runner=$(realpath "${2:-build/release/app/quelmora}")
probe=$(realpath "${3:-build/release/bench/wire_probe}")
case "$row" in
22) limit=(prlimit --as=700000000 --) ;;
23) limit=(runuser -u nobody -- prlimit --nproc=60 --) ;;
24) limit=(prlimit --nofile=1024: --) ;;
*)
    echo "usage: $0 22|23|24 [QUELMORA [WIRE_PROBE]]" >&2
    exit 2
    ;;
esac

home=$(mktemp -d /tmp/runner-under-limits-XXXXXX)
transcript=$home/transcript.txt
port=$((20000 + RANDOM % 20000))
echo "{\"port\": $port}" >"$home/stand-in.json"
mkfifo "$home/commands"
[ "$row" = 23 ] && chown -R nobody "$home"

"${limit[@]}" "$runner" --home "$home" <"$home/commands" >"$transcript" 2>&1 &
started=$!
exec 3>"$home/commands"
# The launch advert's stay, and the clients' start, before the sign-in.
printf 'wait 6\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\n' >&3
printf 'tap %s\nwait 2\nscreen\ntab 4\nwait 2\nscreen\n' "${LOGIN_TAP:-登  录}" >&3

# The runner's own process, whatever runs it (runuser stays as its parent).
pid=
for _ in $(seq 100); do
    pid=$(ss -Hltnp "sport = :$port" | grep -o 'pid=[0-9]*' | head -1 | cut -d= -f2 || true)
    [ -n "$pid" ] && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$pid" ]; then
    echo "the runner's stand-in did not listen on $port; transcript: $transcript"
    exec 3>&-
    wait "$started" || true
    tail -5 "$transcript"
    exit 1
fi

"$probe" --row "$row" --port "$port" --pid "$pid"

echo quit >&3 2>/dev/null || true
exec 3>&-
status=0
for _ in $(seq 100); do
    kill -0 "$started" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$started" 2>/dev/null; then
    echo "runner: still running 10 s after quit; ending it"
    kill "$started"
fi
wait "$started" || status=$?
if [ "$status" = 0 ]; then
    echo "runner: lived, exit 0"
else
    echo "runner: ended with status $status: $(grep -E 'terminate called|what\(\)' "$transcript" | tail -2 | tr '\n' ' ')"
fi
after=$(sed -n "/^> tap ${LOGIN_TAP:-登  录}\$/,/^> tab 4/p" "$transcript" | grep -m1 '^screen:' || true)
case "$after" in
"") echo "sign-in: no screen after the tap" ;;
"screen: LoginViewController") echo "sign-in: the login screen still shows after the tap" ;;
*) echo "sign-in: the login screen has gone after the tap ($after)" ;;
esac
if sed -n '/^> tab 4/,$p' "$transcript" | grep -q '林小川'; then
    echo "user tab: names the sample reader, 林小川"
else
    echo "user tab: names no reader; transcript: $transcript"
fi
