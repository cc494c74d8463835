#!/usr/bin/perl
# Runs the calculator on every row of every-byte.table: each byte value in front of a number's
# digits, glued after them, alone as an answer, as the menu choice and in the rest of a refused
# line. Then every digit at every place of a number. Each byte's cases go in one run, which goes
# on until a case ends it (a choice that leaves, the end of the input); a failure names the byte,
# the case, and shows the text expected and the text written.
#
# Usage: perl every_byte.pl TABLE LF|CRLF COMMAND [ARG...]
#
# LF or CRLF is the line end the program writes; the input is given with LF line ends, which a
# Windows program reads as it reads CR LF.
use strict;
use warnings;

my ($table, $line_end, @command) = @ARGV;
@command or die "usage: $0 TABLE LF|CRLF COMMAND [ARG...]\n";
my $windows = $line_end eq 'CRLF';

my $menu = "MENU\n1-Addition de deux nombres complexes\n2-Soustraction de deux nombres complexes\n"
    . "3-SORTIR\n";
my $invalid = "Saisie invalide : entrez un entier entre -2147483648 et 2147483647\n";

# The table: one row per byte value, in order; a "windows" row replaces its byte's for the
# Windows program.
my @columns = qw(before after alone menu rest);
my (@rows, $header);
open my $in, '<', $table or die "$table: $!\n";
while (my $line = <$in>) {
    next if $line =~ /^\s*(#|$)/;
    my $platform = $line =~ s/^windows\s+// ? 'windows' : '';
    my @fields = split ' ', $line, 7;
    if (!$header) {
        "@fields[0 .. 5]" eq "byte @columns"
            or die "$table:$.: expected the header: byte @columns name\n";
        $header = 1;
        next;
    }
    my ($byte, @outcomes) = @fields[0 .. 5];
    defined $outcomes[-1] or die "$table:$.: a row needs a byte and five outcomes\n";
    $byte =~ /^[0-9A-F]{2}$/ or die "$table:$.: not a byte in hexadecimal: $byte\n";
    my $value = hex $byte;
    if ($platform) {
        @{$rows[$value]}{@columns} = @outcomes if $windows;
        next;
    }
    $value == @rows
        or die sprintf "%s:%d: byte %s out of order: expected %02X\n", $table, $., $byte,
            scalar @rows;
    chomp(my $name = $fields[6] // '');
    my %row = (byte => $value, name => $name);
    @row{@columns} = @outcomes;
    push @rows, \%row;
}
@rows == 256 or die "$table: " . @rows . " rows, expected one for each of the 256 byte values\n";

# The text a calculation writes, from its menu choice (addition or subtraction) and what each
# question gets, in turn: a number, "refused" (the question comes again), or "end" (the input
# ended: the prompt's line is closed, and the run ends with status 1).
sub calculation {
    my ($operation, @answers) = @_;
    my @prompts = (" a = ", $operation eq 'addition' ? " b =  " : " b = ", " a = ", " b = ");
    my $text = "Entrez Z1\n";
    my @numbers;
    for my $answer (@answers) {
        $text .= $prompts[@numbers];
        return "$text\n" if $answer eq 'end';
        if ($answer eq 'refused') {
            $text .= $invalid;
            next;
        }
        push @numbers, $answer;
        $text .= "Entrez Z2\n" if @numbers == 2;
    }
    @numbers == 4 or die "a calculation needs four numbers: @answers\n";
    my ($a1, $b1, $a2, $b2) = @numbers;
    my ($sign, $a, $b) = $operation eq 'addition' ? ('+', $a1 + $a2, $b1 + $b2)
        : ('-', $a1 - $a2, $b1 - $b2);
    return "$text Z1 $sign Z2 = $a + ${b}i\n$menu";
}

# One case: the input that puts the byte where the column says, and the text that its outcome
# gives; then the exit status if the case ends the run, undef if the run goes on. In an answer,
# the byte's line answers Z1's real part, and a line of 7s what its outcome leaves open.
sub case {
    my ($column, $b, $outcome) = @_;
    my $c = chr $b;
    if ($column eq 'menu') {
        my $input = "${c}1 5 6 7 8\n";
        return ($input, '', 0) if $outcome eq 'leaves';
        my ($operation, @numbers) =
              $outcome eq 'blank'    ? ('addition', 5, 6, 7, 8)
            : $outcome eq 'addition' ? ('addition', 1, 5, 6, 7)
            : $outcome eq 'subtraction' ? ('subtraction', 1, 5, 6, 7)
            : die "menu: unknown outcome $outcome\n";
        # Then the input ends at the menu or, after a choice that took the 1, the 8 leaves.
        return ($input, calculation($operation, @numbers), 0);
    }
    my %typed = (before => "${c}5\n", after => "5${c}\n", alone => "${c}\n", rest => "x${c}9\n");
    my $input = "1\n$typed{$column}";
    my @first;
    if ($column eq 'rest') {
        @first = $outcome eq 'dropped' ? ('refused')
            : $outcome eq 'line-end' ? ('refused', 9)
            : $outcome eq 'end' ? ('refused', 'end')
            : die "rest: unknown outcome $outcome\n";
    } elsif ($outcome eq 'blank') {
        $column eq 'alone' or die "$column: unknown outcome $outcome\n";
        @first = ();
    } elsif ($outcome =~ /^(-?\d+),end$/) {
        @first = ($1, 'end');
    } elsif ($outcome =~ /^(-?\d+|refused|end)$/) {
        @first = ($outcome);
    } else {
        die "$column: unknown outcome $outcome\n";
    }
    if (grep { $_ eq 'end' } @first) {
        return ($input, calculation('addition', @first), 1);
    }
    my $open = 4 - grep { /^-?\d+$/ } @first;
    $input .= join(' ', ('7') x $open) . "\n";
    return ($input, calculation('addition', @first, ('7') x $open), undef);
}

# Shows bytes as a session file does: "$" for a line end, <xHH> for any byte that is not
# printable ASCII.
sub visible {
    my ($text) = @_;
    $text =~ s/\r\n/\n/g if $windows;
    $text =~ s/([^\n\x20-\x7e])/sprintf('<x%02X>', ord $1)/ge;
    $text =~ s/\n/\$\n/g;
    return $text;
}

# Runs the program on the input; gives what it wrote on standard output, standard error and
# its exit status. A program that writes far more than expected, or does not end, is stopped.
sub run_program {
    my ($input, $limit) = @_;
    pipe my $input_reader, my $input_writer or die "pipe: $!\n";
    pipe my $output_reader, my $output_writer or die "pipe: $!\n";
    pipe my $errors_reader, my $errors_writer or die "pipe: $!\n";
    my $pid = fork // die "fork: $!\n";
    if ($pid == 0) {
        open STDIN, '<&', $input_reader or die "dup: $!\n";
        open STDOUT, '>&', $output_writer or die "dup: $!\n";
        open STDERR, '>&', $errors_writer or die "dup: $!\n";
        close $_ for $input_writer, $output_reader, $errors_reader;
        # Never through a shell, which would split a path with a blank.
        exec { $command[0] } @command or die "cannot run $command[0]: $!\n";
    }
    close $_ for $input_reader, $output_writer, $errors_writer;
    # The input is small enough for the pipe to hold it all before the program reads.
    binmode $input_writer;
    syswrite $input_writer, $input;
    close $input_writer;
    my ($output, $errors, $stopped) = ('', '', '');
    eval {
        local $SIG{ALRM} = sub { die "no end after 60 s\n" };
        alarm 60;
        while (sysread $output_reader, my $chunk, 65536) {
            $output .= $chunk;
            die "more than $limit bytes written\n" if length $output > $limit;
        }
        while (sysread $errors_reader, my $chunk, 65536) {
            $errors .= $chunk;
            die "more than $limit bytes written on standard error\n" if length $errors > $limit;
        }
        alarm 0;
    };
    if ($@) {
        alarm 0;
        $stopped = $@;
        kill 'KILL', $pid;
    }
    close $_ for $output_reader, $errors_reader;
    waitpid $pid, 0;
    my $status = $? & 127 ? 128 + ($? & 127) : $? >> 8;
    return ($output, $errors, $status, $stopped);
}

# The text as the program writes it: with CR LF line ends on Windows.
sub written {
    my ($text) = @_;
    $text =~ s/\n/\r\n/g if $windows;
    return $text;
}

# Runs the cases in turn, each named, with the text it must write; the last one ends the run
# with the status given. Gives the report of the first case whose text differs, as the cases
# after it are read out of step; nothing if all went as written.
sub run_cases {
    my ($status, @cases) = @_;
    my $input = join '', map { $_->{input} } @cases;
    my $expected = written($menu . join '', map { $_->{text} } @cases);
    my ($output, $errors, $actual_status, $stopped) = run_program($input, length($expected) + 4096);
    return '' if $output eq $expected && $errors eq '' && $actual_status == $status && !$stopped;
    my ($case, $at) = ({name => 'the menu', input => '', text => $menu}, 0);
    if (substr($output, 0, length written($menu)) eq written($menu)) {
        $at = length written($menu);
        $case = $cases[-1];
        for my $each (@cases) {
            my $text = written($each->{text});
            if (substr($output, $at, length $text) ne $text) {
                $case = $each;
                last;
            }
            $at += length $text;
        }
    }
    my $shown = $at < length $output ? substr($output, $at, length($case->{text}) + 200) : '';
    my $report = "$case->{name}\n  input: " . visible($case->{input}) =~ s/\n(?!\z)/ /gr
        . "  expected:\n" . visible(written($case->{text})) =~ s/^/    /gmr . "\n"
        . "  actual:\n" . visible($shown) =~ s/^/    /gmr . "\n";
    $report .= "  standard error: " . visible($errors) . "\n" if $errors ne '';
    $report .= "  exit status $actual_status, expected $status\n" if $actual_status != $status;
    $report .= "  stopped: $stopped" if $stopped;
    return $report;
}

my %where = (before => 'in front of a number', after => 'glued after a number',
    alone => 'alone as an answer', menu => 'as the menu choice',
    rest => 'in the rest of a refused line');
my @runs;
for my $row (@rows) {
    my @cases;
    for my $column (@columns) {
        my ($input, $text, $ends) = case($column, $row->{byte}, $row->{$column});
        push @cases, {
            name => sprintf('byte %02X (%s) %s: %s',
                $row->{byte}, $row->{name}, $where{$column}, $row->{$column}),
            input => $input, text => $text };
        if (defined $ends) {
            push @runs, [$ends, @cases];
            @cases = ();
        }
    }
}

# Every digit at every place of a ten-digit number, leading zeros included, as far as the
# 32-bit range goes: the number, and its negation, as Z1's parts, with 0 for Z2's.
my @digits;
for my $place (0 .. 9) {
    for my $digit (0 .. 9) {
        my $number = $digit * 10**$place;
        last if $number > 2147483647;
        my $typed = sprintf '%010d', $number;
        push @digits, {
            name => "digit $digit at place " . ($place + 1) . " from the right: $typed",
            input => "1\n$typed -$typed 0 0\n",
            text => calculation('addition', $number, -$number, 0, 0) };
    }
}
$digits[-1]{input} .= "3\n";
push @runs, [0, @digits];

# First, the program as a whole: its menu, and its leaving at the end of the input.
my $start = run_cases(0, {name => 'the menu, then the end of the input', input => '', text => ''});
if ($start ne '') {
    print $start;
    exit 1;
}

# The runs are shared among a few processes, since an emulator takes a while to start each;
# their reports are printed in the order of the runs.
my $processes = 4;
my (@readers, @pids);
for my $first (0 .. $processes - 1) {
    pipe my $reader, my $writer or die "pipe: $!\n";
    my $pid = fork // die "fork: $!\n";
    if ($pid == 0) {
        close $reader;
        my $report = '';
        for (my $i = $first; $i < @runs; $i += $processes) {
            $report .= sprintf "%06d\n%s\0", $i, run_cases(@{$runs[$i]});
        }
        print {$writer} $report;
        exit 0;
    }
    close $writer;
    push @readers, $reader;
    push @pids, $pid;
}
my %reports;
for my $reader (@readers) {
    local $/ = "\0";
    while (my $report = <$reader>) {
        chomp $report;
        my ($i, $text) = split /\n/, $report, 2;
        $reports{$i} = $text if $text ne '';
    }
}
my $broken = 0;
for my $pid (@pids) {
    waitpid $pid, 0;
    $broken ||= $?;
}
# The first few are enough to read a fault by.
my @failed = sort keys %reports;
print $reports{$failed[$_]} for 0 .. (@failed < 20 ? @failed : 20) - 1;
print "and ", @failed - 20, " more cases that went otherwise\n" if @failed > 20;
exit(@failed || $broken ? 1 : 0);
