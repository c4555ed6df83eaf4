-- The fingerprint of a calculation's inputs, kept up to date as the inputs are written instead of read
-- anew from every row of the period (kov_inputs) by each run and by the journal for each calculation.
--
-- inpdig: for each source (1 mtusl, 2 lsusl, 3 zatr1c per month fd; 4 sprusl, 5 spruslc with fd null),
-- changes of the count of its rows (n) and of the sum of their hashes (h), the very hashes kov_inputs sums.
-- A source's figures are the sums of its rows here. Rows are only ever added, one per source and month
-- each committed transaction touched, so that workstations writing the same month never update a row in
-- common; a snapshot sees the rows of exactly the transactions whose data it sees. Fingerprints stored by
-- earlier runs (kov_inputs) stay comparable: the figures are the same.
create table inpdig (
  src smallint not null,
  fd  date,
  n   bigint not null,
  h   bigint not null
);
create index inpdig_src_fd on inpdig (src, fd);

-- What the transaction has changed so far: one row per row written, before and after (n -1 and +1).
-- A statement that fails takes its rows with it; the commit sums them into inpdig.
create global temporary table inpdig_tx (
  src smallint not null,
  fd  date,
  n   bigint not null,
  h   bigint not null
) on commit delete rows;
-- A table is usable only once its creation is committed.
commit;

-- The figures of the data as it stands when this database is upgraded.
insert into inpdig (src, fd, n, h)
  select 1, fd, count(*), sum(mod(hash(kp || '|' || fd || '|' || usl || '|' || coalesce(hoursd, '')), 2147483647))
    from mtusl group by fd;
insert into inpdig (src, fd, n, h)
  select 2, fd, count(*), sum(mod(hash(kp || '|' || fd || '|' || usl || '|' || coalesce(kd, '')), 2147483647))
    from lsusl group by fd;
insert into inpdig (src, fd, n, h)
  select 3, fd, count(*), sum(mod(hash(fd || '|' || kodr || '|' || usl || '|' || kosg || '|' || kvd || '|'
      || kodst || '|' || kodmat || '|' || coalesce(vol, '') || '|' || coalesce(summa, '')), 2147483647))
    from zatr1c group by fd;
insert into inpdig (src, fd, n, h)
  select 4, null, count(*), sum(mod(hash(usl || '|' || coalesce(kodz, '')), 2147483647)) from sprusl
    having count(*) > 0;
insert into inpdig (src, fd, n, h)
  select 5, null, count(*), sum(mod(hash(kodusl || '|' || coalesce(kodzp, '')), 2147483647)) from spruslc
    having count(*) > 0;

set term ^ ;

-- Each row trigger notes the row it removes and the row it adds, hashed as kov_inputs hashes them.
create trigger mtusl_digest for mtusl active after insert or update or delete position 20
as
begin
  if (updating and old.kp = new.kp and old.fd = new.fd and old.usl = new.usl
      and old.hoursd is not distinct from new.hoursd) then exit;
  if (updating or deleting) then
    insert into inpdig_tx (src, fd, n, h) values (1, old.fd, -1,
      -mod(hash(old.kp || '|' || old.fd || '|' || old.usl || '|' || coalesce(old.hoursd, '')), 2147483647));
  if (inserting or updating) then
    insert into inpdig_tx (src, fd, n, h) values (1, new.fd, 1,
      mod(hash(new.kp || '|' || new.fd || '|' || new.usl || '|' || coalesce(new.hoursd, '')), 2147483647));
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger lsusl_digest for lsusl active after insert or update or delete position 20
as
begin
  if (updating and old.kp = new.kp and old.fd = new.fd and old.usl = new.usl
      and old.kd is not distinct from new.kd) then exit;
  if (updating or deleting) then
    insert into inpdig_tx (src, fd, n, h) values (2, old.fd, -1,
      -mod(hash(old.kp || '|' || old.fd || '|' || old.usl || '|' || coalesce(old.kd, '')), 2147483647));
  if (inserting or updating) then
    insert into inpdig_tx (src, fd, n, h) values (2, new.fd, 1,
      mod(hash(new.kp || '|' || new.fd || '|' || new.usl || '|' || coalesce(new.kd, '')), 2147483647));
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger zatr1c_digest for zatr1c active after insert or update or delete position 20
as
begin
  if (updating and old.fd = new.fd and old.kodr = new.kodr and old.usl = new.usl and old.kosg = new.kosg
      and old.kvd = new.kvd and old.kodst = new.kodst and old.kodmat = new.kodmat
      and old.vol is not distinct from new.vol and old.summa is not distinct from new.summa) then exit;
  if (updating or deleting) then
    insert into inpdig_tx (src, fd, n, h) values (3, old.fd, -1,
      -mod(hash(old.fd || '|' || old.kodr || '|' || old.usl || '|' || old.kosg || '|' || old.kvd || '|'
        || old.kodst || '|' || old.kodmat || '|' || coalesce(old.vol, '') || '|' || coalesce(old.summa, '')),
        2147483647));
  if (inserting or updating) then
    insert into inpdig_tx (src, fd, n, h) values (3, new.fd, 1,
      mod(hash(new.fd || '|' || new.kodr || '|' || new.usl || '|' || new.kosg || '|' || new.kvd || '|'
        || new.kodst || '|' || new.kodmat || '|' || coalesce(new.vol, '') || '|' || coalesce(new.summa, '')),
        2147483647));
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger sprusl_digest for sprusl active after insert or update or delete position 20
as
begin
  if (updating and old.usl = new.usl and old.kodz is not distinct from new.kodz) then exit;
  if (updating or deleting) then
    insert into inpdig_tx (src, fd, n, h)
      values (4, null, -1, -mod(hash(old.usl || '|' || coalesce(old.kodz, '')), 2147483647));
  if (inserting or updating) then
    insert into inpdig_tx (src, fd, n, h)
      values (4, null, 1, mod(hash(new.usl || '|' || coalesce(new.kodz, '')), 2147483647));
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger spruslc_digest for spruslc active after insert or update or delete position 20
as
begin
  if (updating and old.kodusl = new.kodusl and old.kodzp is not distinct from new.kodzp) then exit;
  if (updating or deleting) then
    insert into inpdig_tx (src, fd, n, h)
      values (5, null, -1, -mod(hash(old.kodusl || '|' || coalesce(old.kodzp, '')), 2147483647));
  if (inserting or updating) then
    insert into inpdig_tx (src, fd, n, h)
      values (5, null, 1, mod(hash(new.kodusl || '|' || coalesce(new.kodzp, '')), 2147483647));
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

-- At commit, one row per source and month the transaction changed. The noted rows are removed as they
-- are summed, so that a commit tried again after a failure does not count them twice. Transactions that
-- wrote no input pass at the cost of one look-up of a context variable.
create trigger inpdig_commit active on transaction commit position 0
as
begin
  if (rdb$get_context('USER_TRANSACTION', 'KOV_DIGEST') is null) then exit;
  insert into inpdig (src, fd, n, h)
    select src, fd, sum(n), sum(h) from inpdig_tx group by src, fd having sum(n) <> 0 or sum(h) <> 0;
  delete from inpdig_tx;
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', null);
end^

-- The fingerprint of what a calculation over fd1..fd2 reads, as kov_inputs gives it, from the figures; and
-- how many of the rows read a compaction would remove.
create procedure kov_input_digest (fd1 date, fd2 date)
returns (fp varchar(200), surplus integer)
as
  declare s smallint;
  declare n bigint;
  declare h bigint;
  declare r integer;
  declare k integer;
begin
  fp = '';
  surplus = 0;
  s = 1;
  while (s <= 5) do
  begin
    if (s <= 3) then
      select coalesce(sum(n), 0), coalesce(sum(h), 0), count(*), count(distinct fd) from inpdig
        where src = :s and fd between :fd1 and :fd2 into :n, :h, :r, :k;
    else
      select coalesce(sum(n), 0), coalesce(sum(h), 0), count(*), sign(count(*)) from inpdig where src = :s
        into :n, :h, :r, :k;
    fp = fp || trim(case when s > 1 then ';' else '' end) || n || '/' || h;
    surplus = surplus + r - k;
    s = s + 1;
  end
  suspend;
end^

-- Replaces the rows of each source and month of fd1..fd2 by their sum, so that reading the figures stays
-- cheap however many edits there were. Another workstation compacting the same rows at once makes one of
-- the two fail on an update conflict; the caller lets it go (the rows are compacted either way).
create procedure kov_input_digest_compact (fd1 date, fd2 date)
as
  declare s smallint;
  declare fd date;
  declare n bigint;
  declare h bigint;
begin
  for select src, fd, sum(n), sum(h) from inpdig
      where (src <= 3 and fd between :fd1 and :fd2) or src > 3
      group by src, fd having count(*) > 1
      into :s, :fd, :n, :h do
  begin
    delete from inpdig where src = :s and fd is not distinct from :fd;
    if (n <> 0 or h <> 0) then
      insert into inpdig (src, fd, n, h) values (:s, :fd, :n, :h);
  end
end^

set term ; ^

grant insert on inpdig_tx to trigger mtusl_digest;
grant insert on inpdig_tx to trigger lsusl_digest;
grant insert on inpdig_tx to trigger zatr1c_digest;
grant insert on inpdig_tx to trigger sprusl_digest;
grant insert on inpdig_tx to trigger spruslc_digest;
grant select, delete on inpdig_tx to trigger inpdig_commit;
grant insert on inpdig to trigger inpdig_commit;
grant select on inpdig to procedure kov_input_digest;
grant select, insert, delete on inpdig to procedure kov_input_digest_compact;
grant execute on procedure kov_input_digest to ADM_KOV, USR_KOV;
grant execute on procedure kov_input_digest_compact to ADM_KOV, USR_KOV;
