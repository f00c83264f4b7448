/* The release's vantrel: starts vantrel.bin beside it and, when the system's loader cannot start
 * it (a library missing, a glibc too old), tells the player in a window what is missing and the
 * one line that installs it, since a double-click never shows the loader's line on stderr.
 * Linked statically (musl), so it runs where the program itself cannot. The program gets this
 * file's arguments and argv[0], so its window class and its folder are those of a direct start. */
#define _GNU_SOURCE /* strverscmp */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "launcher_libraries.h"

#define TITLE "Vantrel cannot start"
#define PROGRAM "vantrel.bin"
/* The loader's exit status when it cannot find a library, and the launcher's when it cannot start. */
#define LOADER_FAILED 127

static pid_t child;

static void forward(int sig) {
    if (child > 0) {
        kill(child, sig);
    }
}

/* Starts `file` with `argv` (the file searched on PATH when `search`), its output to `out` when
 * out >= 0; returns its id, with *report the pipe that tells its end an exec that failed, or -1. */
static pid_t start(const char* file, char* const argv[], int search, int out, int* report) {
    int pipes[2];
    if (pipe(pipes) != 0) {
        return -1;
    }
    fcntl(pipes[1], F_SETFD, FD_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipes[0]);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (search) {
            execvp(file, argv);
        } else {
            execv(file, argv);
        }
        int error = errno;
        ssize_t ignored = write(pipes[1], &error, sizeof error);
        (void)ignored;
        _exit(LOADER_FAILED);
    }
    close(pipes[1]);
    if (pid < 0) {
        close(pipes[0]);
        return -1;
    }
    *report = pipes[0];
    return pid;
}

/* Waits for what start() started: its wait status, and in *error the errno of an exec that failed
 * (0 when it ran); -1 when it cannot be waited for. */
static int finish(pid_t pid, int report, int* error) {
    *error = 0;
    ssize_t got;
    do {
        got = read(report, error, sizeof *error);
    } while (got < 0 && errno == EINTR);
    close(report);
    if (got != (ssize_t)sizeof *error) {
        *error = 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

/* Runs the tool argv (found on PATH) with its output to `out`; returns its wait status and how
 * long it ran, or -1 when it could not be started. */
static int run_tool(char* const argv[], int out, double* seconds) {
    struct timespec begin;
    clock_gettime(CLOCK_MONOTONIC, &begin);
    int report = -1;
    pid_t pid = start(argv[0], argv, 1, out, &report);
    if (pid < 0) {
        return -1;
    }
    int error = 0;
    int status = finish(pid, report, &error);
    if (error != 0) {
        return -1;
    }
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    *seconds = (double)(end.tv_sec - begin.tv_sec) + (double)(end.tv_nsec - begin.tv_nsec) / 1e9;
    return status;
}

/* A growing text. Out of memory ends the launcher: there is nothing else it could show. */
struct text {
    char* s;
    size_t n, cap;
};
static void add_n(struct text* t, const char* s, size_t len) {
    if (t->n + len + 1 > t->cap) {
        t->cap = (t->n + len + 1) * 2;
        t->s = realloc(t->s, t->cap);
        if (t->s == NULL) {
            _exit(LOADER_FAILED);
        }
    }
    memcpy(t->s + t->n, s, len);
    t->n += len;
    t->s[t->n] = '\0';
}
static void add(struct text* t, const char* s) {
    add_n(t, s, strlen(s));
}

/* Appends the prose `s` broken into lines of at most 76 characters, as a notice window shows each
 * line whole (the install lines are not broken: they are to be copied). */
static void add_wrapped(struct text* t, const char* s) {
    size_t column = 0;
    for (const char* p = t->s; p != NULL && p < t->s + t->n; ++p) {
        column = *p == '\n' ? 0 : column + 1;
    }
    while (*s != '\0') {
        size_t word = strcspn(s, " \n");
        if (column > 0 && column + 1 + word > 76) {
            add(t, "\n");
            column = 0;
        } else if (column > 0) {
            add(t, " ");
            ++column;
        }
        add_n(t, s, word);
        column += word;
        s += word;
        if (*s == '\n') {
            add(t, "\n");
            column = 0;
        }
        s += strspn(s, " ");
        if (*s == '\n') {
            ++s;
        }
    }
}

/* Appends `word` to the blank-separated `line` unless it is there already. */
static void add_once(struct text* line, const char* word) {
    size_t len = strlen(word);
    for (const char* p = line->s; p != NULL && *p != '\0';) {
        const char* end = strchr(p, ' ');
        size_t n = end != NULL ? (size_t)(end - p) : strlen(p);
        if (n == len && strncmp(p, word, len) == 0) {
            return;
        }
        p = end != NULL ? end + 1 : p + n;
    }
    if (line->n > 0) {
        add(line, " ");
    }
    add(line, word);
}

/* What the loader says when run with LD_TRACE_LOADED_OBJECTS: "\tlibfoo.so.1 => not found" per
 * missing library, "version `GLIBC_2.35' not found" for a glibc too old. */
static void read_trace(const char* out, struct text* missing, struct text* glibc) {
    for (const char* line = out; *line != '\0';) {
        const char* end = strchr(line, '\n');
        size_t n = end != NULL ? (size_t)(end - line) : strlen(line);
        char buf[512];
        if (n < sizeof buf) {
            memcpy(buf, line, n);
            buf[n] = '\0';
            char* arrow = strstr(buf, " => not found");
            char* version = strstr(buf, "version `GLIBC_");
            if (arrow != NULL) {
                *arrow = '\0';
                char* name = buf + strspn(buf, " \t");
                if (*name != '\0') {
                    add_once(missing, name);
                }
            } else if (version != NULL && strstr(version, "' not found") != NULL) {
                char* v = version + strlen("version `GLIBC_");
                *strchr(v, '\'') = '\0';
                /* The newest one named; versions compare as dotted numbers. */
                if (glibc->n == 0 || strverscmp(v, glibc->s) > 0) {
                    glibc->n = 0;
                    add(glibc, v);
                }
            }
        }
        line = end != NULL ? end + 1 : line + n;
    }
}

/* "a", "a and b", "a, b and c". */
static void add_list(struct text* t, const char* words) {
    size_t count = 0;
    for (const char* p = words; *p != '\0'; ++p) {
        count += *p == ' ';
    }
    size_t i = 0;
    for (const char* p = words; *p != '\0'; ++i) {
        const char* end = strchr(p, ' ');
        size_t n = end != NULL ? (size_t)(end - p) : strlen(p);
        if (i > 0) {
            add(t, i == count ? " and " : ", ");
        }
        add_n(t, p, n);
        p = end != NULL ? end + 1 : p + n;
    }
}

static void install_lines(struct text* t, const char* missing) {
    struct text distro[3] = {{0}, {0}, {0}};
    struct text unknown = {0};
    for (const char* p = missing; *p != '\0';) {
        const char* end = strchr(p, ' ');
        size_t n = end != NULL ? (size_t)(end - p) : strlen(p);
        int known = 0;
        for (size_t i = 0; i < sizeof libraries / sizeof libraries[0]; ++i) {
            if (strlen(libraries[i].soname) == n && strncmp(libraries[i].soname, p, n) == 0) {
                add_once(&distro[0], libraries[i].debian);
                add_once(&distro[1], libraries[i].fedora);
                add_once(&distro[2], libraries[i].arch);
                known = 1;
            }
        }
        if (!known) {
            struct text word = {0};
            add_n(&word, p, n);
            add_once(&unknown, word.s);
            free(word.s);
        }
        p = end != NULL ? end + 1 : p + n;
    }
    if (distro[0].n > 0) {
        add(t, strchr(missing, ' ') != NULL ? "\n\nInstall them, then start Vantrel again:"
                                            : "\n\nInstall it, then start Vantrel again:");
        add(t, "\n\n  Debian, Ubuntu:  sudo apt install ");
        add(t, distro[0].s);
        add(t, "\n  Fedora:          sudo dnf install ");
        add(t, distro[1].s);
        add(t, "\n  Arch:            sudo pacman -S --needed ");
        add(t, distro[2].s);
    }
    if (unknown.n > 0) {
        add(t, "\n\nYour system's package manager can tell which package holds ");
        add_list(t, unknown.s);
        add(t, ".");
    }
    for (int i = 0; i < 3; ++i) {
        free(distro[i].s);
    }
    free(unknown.s);
}

/* Text for the markup that zenity and yad read. */
static char* escaped(const char* s) {
    struct text t = {0};
    add(&t, "");
    for (; *s != '\0'; ++s) {
        char c[2] = {*s, '\0'};
        add(&t, *s == '&' ? "&amp;" : *s == '<' ? "&lt;" : *s == '>' ? "&gt;" : c);
    }
    return t.s;
}

/* The notice on stderr, then in the first window the desktop can show. A tool that is missing,
 * or that fails at once (no display, no notification service), hands over to the next. */
static void tell(const char* body) {
    fprintf(stderr, "\n%s\n\n", body);
    if (getenv("DISPLAY") == NULL && getenv("WAYLAND_DISPLAY") == NULL) {
        return;
    }
    char* marked = escaped(body);
    char* zenity[] = {"zenity", "--error", "--no-wrap", "--title=" TITLE, "--text", marked, NULL};
    char* kdialog[] = {"kdialog", "--title", TITLE, "--error", (char*)body, NULL};
    char* yad[] = {"yad", "--title=" TITLE, "--image=dialog-error", "--button=OK:0", "--text", marked, NULL};
    char* gxmessage[] = {"gxmessage", "-title", TITLE, "-center", "-buttons", "OK:0", (char*)body, NULL};
    char* xmessage[] = {"xmessage", "-title",   TITLE, "-center",   "-buttons",
                        "OK:0",     "-default", "OK",  (char*)body, NULL};
    char* notify[] = {"notify-send", "--urgency=critical", "--icon=dialog-error", TITLE, (char*)body, NULL};
    char** tools[] = {zenity, kdialog, yad, gxmessage, xmessage, notify};
    int devnull = open("/dev/null", O_WRONLY);
    for (size_t i = 0; i < sizeof tools / sizeof tools[0]; ++i) {
        double seconds = 0;
        int status = run_tool(tools[i], devnull, &seconds);
        if (status >= 0 && ((WIFEXITED(status) && WEXITSTATUS(status) == 0) || seconds >= 1.0)) {
            break;
        }
    }
    if (devnull >= 0) {
        close(devnull);
    }
    free(marked);
}

/* Why the program could not be started, from the loader's own account; nothing when the loader
 * finds nothing missing (the program then failed on its own, and said so on stderr). */
static void explain(char* program) {
    int pipes[2];
    if (pipe(pipes) != 0) {
        return;
    }
    struct text out = {0};
    add(&out, "");
    pid_t pid = fork();
    if (pid == 0) {
        close(pipes[0]);
        dup2(pipes[1], 1);
        dup2(pipes[1], 2);
        setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
        char* args[] = {program, NULL};
        execv(program, args);
        _exit(LOADER_FAILED);
    }
    close(pipes[1]);
    char buf[4096];
    ssize_t got;
    while ((got = read(pipes[0], buf, sizeof buf - 1)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        buf[got] = '\0';
        if (out.n < 1 << 20) {
            add(&out, buf);
        }
    }
    close(pipes[0]);
    if (pid > 0) {
        while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
        }
    }
    struct text missing = {0}, glibc = {0};
    add(&missing, "");
    add(&glibc, "");
    read_trace(out.s, &missing, &glibc);
    struct text body = {0};
    add(&body, "");
    if (glibc.n > 0) {
        /* Installing the libraries would not help while the glibc is too old. */
        add_wrapped(&body,
                    "Vantrel needs the GNU C library (glibc) " VANTREL_GLIBC " or later; this system's is "
                    "older (ldd --version shows it). Vantrel runs on Ubuntu 22.04, Debian 12, Fedora 36 "
                    "and later releases.");
    } else if (missing.n > 0) {
        struct text prose = {0};
        add(&prose, "Vantrel needs ");
        add_list(&prose, missing.s);
        add(&prose, ", which this system lacks.");
        add_wrapped(&body, prose.s);
        free(prose.s);
        install_lines(&body, missing.s);
    }
    if (body.n > 0) {
        tell(body.s);
    }
    free(out.s);
    free(missing.s);
    free(glibc.s);
    free(body.s);
}

int main(int argc, char* argv[]) {
    char program[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", program, sizeof program - sizeof PROGRAM);
    if (n > 0) {
        program[n] = '\0';
    } else if (argc > 0 && strchr(argv[0], '/') != NULL &&
               strlen(argv[0]) < sizeof program - sizeof PROGRAM) {
        strcpy(program, argv[0]);
    } else {
        strcpy(program, "./vantrel");
    }
    strcpy(strrchr(program, '/') + 1, PROGRAM);

    /* The program's argv[0] is the launcher's: the same window class, the same name in messages. */
    char** args = calloc((size_t)argc + 2, sizeof *args);
    if (args == NULL) {
        return LOADER_FAILED;
    }
    args[0] = argc > 0 ? argv[0] : program;
    for (int i = 1; i < argc; ++i) {
        args[i] = argv[i];
    }

    /* Signals sent to the launcher (a session ending, kill) reach the program. */
    int forwarded[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2};
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i) {
        sigaction(forwarded[i], &action, NULL);
    }

    int report = -1;
    child = start(program, args, 0, -1, &report);
    if (child < 0) {
        perror("vantrel");
        return LOADER_FAILED;
    }
    int error = 0;
    int status = finish(child, report, &error);
    child = 0;
    if (status < 0) {
        return LOADER_FAILED;
    }

    if (error != 0) {
        struct stat st;
        struct text body = {0};
        add(&body, "");
        if (stat(program, &st) != 0) {
            add(&body, "The program file " PROGRAM " is missing from the folder ");
            *strrchr(program, '/') = '\0';
            add(&body, program);
            add(&body, ". Unpack the whole archive again and start vantrel in the folder it makes.");
        } else if (error == ENOENT) {
            /* The file is there, its loader (/lib64/ld-linux-x86-64.so.2) is not. */
            add(&body,
                "Vantrel needs the GNU C library (glibc) " VANTREL_GLIBC " or later, which this system "
                "does not have. Vantrel runs on Ubuntu 22.04, Debian 12, Fedora 36 and later releases.");
        } else {
            add(&body, "The program file ");
            add(&body, program);
            add(&body, " cannot be run: ");
            add(&body, strerror(error));
            add(&body, ". Unpack the archive again into a folder of your own, such as your home folder.");
        }
        struct text wrapped = {0};
        add(&wrapped, "");
        add_wrapped(&wrapped, body.s);
        tell(wrapped.s);
        free(wrapped.s);
        free(body.s);
        return LOADER_FAILED;
    }
    if (WIFSIGNALED(status)) {
        /* Ends the same way, so whoever started it sees the same. */
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    /* The loader ends with 127 for a library missing, with 1 for a glibc too old; the trace tells
     * those apart from the program's own failures, which get no notice. */
    if (WEXITSTATUS(status) != 0) {
        explain(program);
    }
    return WEXITSTATUS(status);
}
