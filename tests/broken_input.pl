#!/usr/bin/perl
# Starts the calculator with a standard input that cannot be read, and ends with its status.
#
# Usage: perl broken_input.pl KIND INPUT_FILE COMMAND [ARG...], where KIND is
#
#   closed             no standard input at all
#   directory          the folder that holds INPUT_FILE, which opens but cannot be read
#   fails-after-input  a socket that first gives the bytes of INPUT_FILE, then a read error
#   non-blocking       a non-blocking pipe that holds the bytes of INPUT_FILE, then nothing yet:
#                      its writer stays open, so the next read fails at once (EAGAIN)
#
# The read error is a connection reset: a stream socket whose peer is closed while it still
# holds unread data gives its reader whatever was sent, then ECONNRESET.
use strict;
use warnings;
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use Socket;

my ($how, $input_file, @command) = @ARGV;
@command or die "usage: $0 KIND INPUT_FILE COMMAND [ARG...]\n";

sub input_bytes {
    open my $in, '<:raw', $input_file or die "$input_file: $!\n";
    return do { local $/; <$in> };
}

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

my ($pid, $writer_kept_open);
if ($how eq 'closed') {
    $pid = run(sub { close STDIN });
} elsif ($how eq 'directory') {
    (my $directory = $input_file) =~ s{[^/]*$}{.};
    $pid = run(sub { open STDIN, '<', $directory or die "$directory: $!\n" });
} elsif ($how eq 'fails-after-input') {
    socketpair(my $ours, my $theirs, AF_UNIX, SOCK_STREAM, PF_UNSPEC) or die "socketpair: $!\n";
    $pid = run(sub { open STDIN, '<&', $theirs or die "dup: $!\n"; close $ours });
    my $input = input_bytes();
    binmode $ours;
    # Nobody reads what is sent back into our end: closing it with that data unread resets
    # the connection once the calculator has read the input.
    syswrite $theirs, "unread";
    syswrite $ours, $input;
    close $theirs;
    close $ours;
} elsif ($how eq 'non-blocking') {
    pipe my $reader, my $writer or die "pipe: $!\n";
    my $flags = fcntl $reader, F_GETFL, 0 or die "fcntl: $!\n";
    fcntl $reader, F_SETFL, $flags | O_NONBLOCK or die "fcntl: $!\n";
    # Small enough for the pipe to hold it all: written before the calculator starts.
    syswrite $writer, input_bytes();
    $pid = run(sub { open STDIN, '<&', $reader or die "dup: $!\n"; close $writer });
    close $reader;
    $writer_kept_open = $writer;
} else {
    die "unknown kind of standard input: $how\n";
}
waitpid $pid, 0;
exit($? & 127 ? 128 + ($? & 127) : $? >> 8);
