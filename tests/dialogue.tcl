# What the expect scripts share: how they fail, how they show what the program wrote, how they
# read a document's literal blocks and a session shown in one, and the dialogue they type, which
# is the README's session, read from the README itself.

# What a failure's message starts with: documents.exp names its document there.
set context ""
proc fail {message} {
    puts stderr "$::context$message"
    exit 1
}

# Shows bytes the program wrote as the session files do: "$" at each line end (eol, the
# program's), <CR> for a carriage return.
set eol "\n"
proc visible {text} {
    return [string map [list $::eol "\$\n" "\r" "<CR>"] $text]
}

set tests [file dirname [info script]]

# The literal blocks of a document, as its reader sees them, which document_blocks.cmake finds
# for these scripts and for the session files' reader alike. CMAKE_COMMAND is the cmake that
# configured the tests.
proc blocks {document} {
    set reader [open |[list $::env(CMAKE_COMMAND) -D DOCUMENT=$document \
        -P [file join $::tests document_blocks.cmake] 2>@stderr] r]
    fconfigure $reader -encoding utf-8
    set text [read $reader]
    close $reader
    return [lrange [split $text "\f"] 0 end-1]
}

# A session shown at a terminal, the answers typed included, as the steps that replay it: what
# the calculator writes ("\n" for each line end) before each answer, then the answer. An answer
# is a line after the menu's last line, or what follows a prompt " a = ", " b = " or the
# addition's " b =  " on its line. What the session shows after its last answer is a last step
# with no answer.
proc steps {shown} {
    set steps {}
    set written ""
    set previous ""
    foreach line [split [string trimright $shown "\n"] "\n"] {
        set answer ""
        if {$previous eq "3-SORTIR"} {
            set answer $line
        } elseif {[regexp {^( [ab] = +)(\S.*)$} $line -> prompt answer]} {
            append written $prompt
        } else {
            append written "$line\n"
        }
        set previous $line
        if {$answer ne ""} {
            lappend steps $written $answer
            set written ""
        }
    }
    if {$written ne ""} {
        lappend steps $written ""
    }
    return $steps
}

# The dialogue: the README's session, its first block that starts at the menu and leaves it.
foreach block [blocks [file join $tests .. README.md]] {
    if {[string match "MENU\n*\n3\n" $block]} {
        set steps [steps $block]
        break
    }
}
if {![info exists steps]} {
    fail "README.md shows no session that starts at the menu and leaves it"
}
set menu [lindex $steps 0]
