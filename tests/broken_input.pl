#!/usr/bin/perl
# Starts the calculator with a standard input that cannot be read, and ends with its status.
#
# Usage: perl broken_input.pl closed|directory|fails-after-input INPUT_FILE COMMAND [ARG...]
#
#   closed             no standard input at all
#   directory          the folder that holds INPUT_FILE, which opens but cannot be read
#   fails-after-input  a socket that first gives the bytes of INPUT_FILE, then a read error
#
# The read error is a connection reset: a stream socket whose peer is closed while it still
# holds unread data gives its reader whatever was sent, then ECONNRESET.
use strict;
use warnings;
use Socket;

my ($how, $input_file, @command) = @ARGV;
@command or die "usage: $0 closed|directory|fails-after-input INPUT_FILE COMMAND [ARG...]\n";

sub run {
    my ($child_input) = @_;
    my $pid = fork // die "fork: $!\n";
    if ($pid == 0) {
        $child_input->();
        # Never through a shell, which would split a path with a blank.
        exec { $command[0] } @command or die "cannot run $command[0]: $!\n";
    }
    return $pid;
}

my $pid;
if ($how eq 'closed') {
    $pid = run(sub { close STDIN });
} elsif ($how eq 'directory') {
    (my $directory = $input_file) =~ s{[^/]*$}{.};
    $pid = run(sub { open STDIN, '<', $directory or die "$directory: $!\n" });
} elsif ($how eq 'fails-after-input') {
    socketpair(my $ours, my $theirs, AF_UNIX, SOCK_STREAM, PF_UNSPEC) or die "socketpair: $!\n";
    $pid = run(sub { open STDIN, '<&', $theirs or die "dup: $!\n"; close $ours });
    open my $in, '<:raw', $input_file or die "$input_file: $!\n";
    my $input = do { local $/; <$in> };
    binmode $ours;
    # Nobody reads what is sent back into our end: closing it with that data unread resets
    # the connection once the calculator has read the input.
    syswrite $theirs, "unread";
    syswrite $ours, $input;
    close $theirs;
    close $ours;
} else {
    die "unknown kind of standard input: $how\n";
}
waitpid $pid, 0;
exit($? & 127 ? 128 + ($? & 127) : $? >> 8);
