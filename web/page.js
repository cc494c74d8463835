// The page's own part: it runs the program, built for WASI, in the terminal on the page, as a
// terminal and its line discipline would run it at a console.
//
// The program reads its standard input and writes its standard output, nothing else: the page
// gives it the few WASI calls that it imports, and is its line discipline (echo, editing, the
// line handed over at Enter, Ctrl+D, Ctrl+C), which at a console the system's terminal driver is.
// A read must wait for the user's line while the page stays alive: the module went through
// Binaryen's asyncify (make-page.mjs), so that fd_read can unwind the program's stack, return to
// the browser, and rewind it once a line is there. A Worker blocked in Atomics.wait would do
// without asyncify, but needs cross-origin isolation headers, which a page opened from disk has
// not.
'use strict';

(function () {
    // The page says so where there is no WebAssembly (page.html).
    if (typeof WebAssembly !== 'object') {
        return;
    }
    // WASI's error numbers that the calls below give.
    const ESUCCESS = 0;
    const EBADF = 8;
    const ESPIPE = 70;
    // asyncify_get_state(): the program's stack is being unwound.
    const UNWINDING = 1;
    // The program's streams: a character device, as a console's are, and not seekable, which
    // is how WASI's C library tells a terminal (isatty).
    const FILETYPE_CHARACTER_DEVICE = 2;
    const RIGHTS_FD_READ = 1n << 1n;
    const RIGHTS_FD_WRITE = 1n << 6n;
    // Ctrl+C ends the run as SIGINT's default action does, which a shell shows as 128 + 2.
    const STATUS_INTERRUPTED = 130;
    const PAGE_SIZE = 65536;

    const terminal = new Terminal({
        // The program ends its lines with LF alone, which a console's line discipline turns
        // into CR LF on the way to the screen: here the terminal does it.
        convertEol: true,
        screenReaderMode: true,
        cols: 80,
        rows: 24,
        cursorBlink: true,
    });
    // What a screen reader says of the terminal, in the page's language.
    Terminal.strings.promptLabel = 'Réponses à la calculatrice';
    Terminal.strings.tooMuchOutput = 'Trop de texte à lire\u00a0: parcourez les lignes du terminal une à une.';
    // The browser test reads the screen back through it.
    window.terminal = terminal;

    const message = document.getElementById('fin');
    const recommencer = document.getElementById('recommencer');
    const encodeur = new TextEncoder();

    // The end of a run, by its exit status: what the program's exit statuses mean, in words.
    function finDuProgramme(status) {
        switch (status) {
        case 0:
            return 'La calculatrice s\'est arrêtée\u00a0: vous l\'avez quittée depuis le menu.';
        case 1:
            return 'La calculatrice s\'est arrêtée\u00a0: Ctrl+D a mis fin à la saisie au milieu d\'un calcul, '
                + 'qui n\'a donc pas de résultat.';
        case STATUS_INTERRUPTED:
            return 'La calculatrice s\'est arrêtée\u00a0: vous l\'avez interrompue avec Ctrl+C.';
        default:
            // Status 2, whose message the program wrote on the screen, or a trap (memory running
            // out, say), after which it wrote nothing.
            return 'La calculatrice s\'est arrêtée à cause d\'une erreur.';
        }
    }

    // proc_exit ends the program where it is: thrown, it leaves the module's code at once.
    class Sortie {
        constructor(status) {
            this.status = status;
        }
    }

    // One run of the program, from its start to its end; "Recommencer" starts another.
    // The line discipline's state belongs to the run: what was typed for one run is not read by
    // the next.
    let run = null;

    function nouvelleExecution() {
        return {
            // Keys and pasted text not yet taken by the line discipline: it takes them when the
            // program waits for a line, so that each line of a pasted block is echoed after its
            // question, as if typed there.
            tape: '',
            // The line being typed, shown on the screen and not yet handed over.
            ligne: '',
            // Bytes handed over and not yet read by the program.
            donnees: new Uint8Array(0),
            // Ctrl+D on an empty line: the next read gets nothing, the end of the input.
            fin: false,
            // Ctrl+C: the program ends at its next read, or where it waits.
            interrompue: false,
            // Resolves the program's wait for a line.
            reveil: null,
            terminee: false,
        };
    }

    function donne(execution, texte) {
        execution.donnees = encodeur.encode(texte);
    }

    // Takes the keys typed ahead, one character at a time, until a line is handed over (or the
    // end of the input, or the run is interrupted) or none is left.
    function discipline(execution) {
        while (execution.tape !== '' && execution.donnees.length === 0 && !execution.fin
               && !execution.interrompue) {
            const point = execution.tape.codePointAt(0);
            const caractere = String.fromCodePoint(point);
            execution.tape = execution.tape.slice(caractere.length);
            switch (caractere) {
            case '\r': // Enter
            case '\n':
                terminal.write('\r\n');
                donne(execution, execution.ligne + '\n');
                execution.ligne = '';
                break;
            case '\x04': // Ctrl+D: a partial line as it is; on an empty line, the end
                if (execution.ligne === '') {
                    execution.fin = true;
                } else {
                    donne(execution, execution.ligne);
                    execution.ligne = '';
                }
                break;
            case '\x7f': // Backspace
            case '\b':
                if (execution.ligne !== '') {
                    // The last character, not the last UTF-16 unit: a character beyond the
                    // Basic Multilingual Plane is two.
                    const caracteres = Array.from(execution.ligne);
                    caracteres.pop();
                    execution.ligne = caracteres.join('');
                    terminal.write('\b \b');
                }
                break;
            case '\x15': // Ctrl+U: the whole line
                terminal.write('\b \b'.repeat(Array.from(execution.ligne).length));
                execution.ligne = '';
                break;
            case '\x03': // Ctrl+C
                terminal.write('^C\r\n');
                execution.interrompue = true;
                break;
            default:
                // Other control characters have no meaning here, the C1 ones (U+0080 to U+009F,
                // which only a paste brings) as the C0 ones: none is a typed character, nor
                // reaches the program, and echoed, a terminal would obey it. A tab is a blank
                // as any other.
                if ((point >= 0x20 && !(point >= 0x80 && point <= 0x9f)) || caractere === '\t') {
                    execution.ligne += caractere;
                    terminal.write(caractere);
                }
            }
        }
        if ((execution.donnees.length !== 0 || execution.fin || execution.interrompue)
            && execution.reveil) {
            const reveil = execution.reveil;
            execution.reveil = null;
            reveil();
        }
    }

    terminal.onData(function (donnees) {
        // The arrow keys and the other keys that send escape sequences do not edit the line.
        if (run === null || run.terminee || donnees.startsWith('\x1b')) {
            return;
        }
        run.tape += donnees;
        if (run.reveil) {
            discipline(run);
        }
    });

    // Ctrl+V pastes, and Ctrl+C copies the text selected with the mouse, as elsewhere in a
    // browser: the browser does both, and not the terminal, which would send them as control
    // characters. With nothing selected, Ctrl+C interrupts the program.
    terminal.attachCustomKeyEventHandler(function (evenement) {
        const controle = evenement.type === 'keydown' && (evenement.ctrlKey || evenement.metaKey);
        return !(controle && (evenement.key === 'v'
                              || (evenement.key === 'c' && terminal.hasSelection())));
    });

    function termine(execution, status) {
        execution.terminee = true;
        terminal.options.disableStdin = true;
        // Written once what the program wrote is on the screen, so that the message comes last.
        terminal.write('', function () {
            message.textContent = finDuProgramme(status);
            recommencer.hidden = false;
            recommencer.focus();
        });
    }

    // The WASI calls that the program imports, and nothing more; each gives what a console's
    // streams would.
    function appelsSysteme(execution, instance) {
        const memoire = () => new DataView(instance.exports.memory.buffer);
        const octets = (adresse, taille) =>
            new Uint8Array(instance.exports.memory.buffer, adresse, taille);
        return {
            fd_read(fd, iovs, nombre, lus) {
                if (instance.exports.asyncify_get_state() !== 0) {
                    // Rewinding after the wait below: the line is there, or Ctrl+C.
                    instance.exports.asyncify_stop_rewind();
                } else if (fd === 0 && execution.donnees.length === 0 && !execution.fin) {
                    discipline(execution);
                    if (execution.donnees.length === 0 && !execution.fin
                        && !execution.interrompue) {
                        instance.attente = new Promise(function (resolve) {
                            execution.reveil = resolve;
                        });
                        const pile = instance.pile;
                        memoire().setUint32(pile, pile + 8, true);
                        memoire().setUint32(pile + 4, pile + PAGE_SIZE, true);
                        instance.exports.asyncify_start_unwind(pile);
                        return ESUCCESS;
                    }
                }
                if (execution.interrompue) {
                    throw new Sortie(STATUS_INTERRUPTED);
                }
                if (fd !== 0) {
                    return EBADF;
                }
                let total = 0;
                for (let i = 0; i < nombre && execution.donnees.length !== 0; i++) {
                    const adresse = memoire().getUint32(iovs + 8 * i, true);
                    const taille = memoire().getUint32(iovs + 8 * i + 4, true);
                    const part = execution.donnees.subarray(0, taille);
                    octets(adresse, part.length).set(part);
                    execution.donnees = execution.donnees.subarray(part.length);
                    total += part.length;
                }
                if (total === 0) {
                    execution.fin = false;
                }
                memoire().setUint32(lus, total, true);
                return ESUCCESS;
            },
            fd_write(fd, iovs, nombre, ecrits) {
                if (fd !== 1 && fd !== 2) {
                    return EBADF;
                }
                let total = 0;
                for (let i = 0; i < nombre; i++) {
                    const adresse = memoire().getUint32(iovs + 8 * i, true);
                    const taille = memoire().getUint32(iovs + 8 * i + 4, true);
                    // A copy: the terminal reads it later, and the program's memory changes.
                    terminal.write(octets(adresse, taille).slice());
                    total += taille;
                }
                memoire().setUint32(ecrits, total, true);
                return ESUCCESS;
            },
            fd_fdstat_get(fd, etat) {
                if (fd > 2) {
                    return EBADF;
                }
                const vue = memoire();
                vue.setUint8(etat, FILETYPE_CHARACTER_DEVICE);
                vue.setUint16(etat + 2, 0, true);
                vue.setBigUint64(etat + 8, fd === 0 ? RIGHTS_FD_READ : RIGHTS_FD_WRITE, true);
                vue.setBigUint64(etat + 16, 0n, true);
                return ESUCCESS;
            },
            fd_seek() {
                return ESPIPE;
            },
            fd_close() {
                return ESUCCESS;
            },
            // No environment variables: the program reads none.
            environ_sizes_get(nombre, taille) {
                memoire().setUint32(nombre, 0, true);
                memoire().setUint32(taille, 0, true);
                return ESUCCESS;
            },
            environ_get() {
                return ESUCCESS;
            },
            proc_exit(status) {
                throw new Sortie(status);
            },
        };
    }

    async function lance(module) {
        const execution = nouvelleExecution();
        run = execution;
        message.textContent = '';
        recommencer.hidden = true;
        terminal.reset();
        terminal.options.disableStdin = false;
        terminal.focus();
        const instance = {exports: null, pile: 0, attente: null};
        const wasm = await WebAssembly.instantiate(module, {
            wasi_snapshot_preview1: appelsSysteme(execution, instance),
        });
        instance.exports = wasm.exports;
        // The stack that asyncify saves the program's frames in: a page of memory of its own,
        // above all that the program has; its allocator only ever grows the memory further.
        instance.pile = wasm.exports.memory.grow(1) * PAGE_SIZE;
        let status = 0;
        try {
            wasm.exports._start();
            while (wasm.exports.asyncify_get_state() === UNWINDING) {
                wasm.exports.asyncify_stop_unwind();
                await instance.attente;
                wasm.exports.asyncify_start_rewind(instance.pile);
                wasm.exports._start();
            }
        } catch (erreur) {
            // A trap, memory running out say, ends the native program with status 2.
            status = erreur instanceof Sortie ? erreur.status : 2;
        }
        termine(execution, status);
    }

    // The module, as make-page.mjs wrote it into the page.
    const base64 = document.getElementById('calculatrice-module').textContent;
    const binaire = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    WebAssembly.compile(binaire).then(function (module) {
        terminal.open(document.getElementById('terminal'));
        recommencer.addEventListener('click', function () {
            lance(module);
        });
        lance(module);
    }, function () {
        // A browser whose WebAssembly cannot run the program, or that the page's policy does
        // not let compile it (one too old to know 'wasm-unsafe-eval'): as without WebAssembly.
        document.getElementById('sans-webassembly').hidden = false;
        document.getElementById('terminal').hidden = true;
    });
})();
