-- The fingerprint of a calculation's inputs, kept up to date as the inputs are written instead of read
-- anew from every row of the period by each run and by the journal for each calculation.
--
-- Each input row has a digest: an arithmetic mix of its key and its values (modulo the prime 2^31-1),
-- a product of the two, so that moving hours or an amount from one row to another changes the sum. A
-- source's figures for a month are the count of its rows and the sum of their digests.
--
-- inpdig: changes of those figures per source (1 mtusl, 2 lsusl, 3 zatr1c per month fd; 4 sprusl,
-- 5 spruslc with fd null); a source's figures are the sums of its rows here. Rows are only ever added,
-- one per source and month each committed transaction touched, so that workstations writing the same
-- month never update a row in common; a snapshot sees the rows of exactly the transactions whose data it
-- sees.
create table inpdig (
  src smallint not null,
  fd  date,
  n   bigint not null,
  h   bigint not null
);
create index inpdig_src_fd on inpdig (src, fd);

-- What the transaction has changed so far. A single write (the entry windows, the mappings) notes the row
-- it removes and the row it adds (n -1 and +1, bulk 0); a write in bulk (the imports) notes only its
-- source and month, once (bulk 1), and the commit reads that month again. A statement that fails takes
-- its notes with it.
create global temporary table inpdig_tx (
  src  smallint not null,
  fd   date,
  n    bigint not null,
  h    bigint not null,
  bulk smallint not null
) on commit delete rows;
create index inpdig_tx_note on inpdig_tx (bulk, src, fd);
-- A table is usable only once its creation is committed.
commit;

set term ^ ;

-- The figures of one source and month as its rows stand (fd is ignored for the mappings). Each row's
-- digest here is the one its table's trigger computes; the two must stay alike.
create procedure kov_month_digest (src smallint, fd date)
returns (n bigint, h bigint)
as
begin
  if (src = 1) then
    select count(*), coalesce(sum(mod(mod(kp * 1000003 + usl * 7919 + (fd - date '2000-01-01') * 104729,
        2147483647) * case when hoursd is null then 1 when hoursd > -1e12 and hoursd < 1e12
          then mod(cast(hoursd * 1000000 as bigint), 2147483647) + 3
          else mod(hash(cast(hoursd as varchar(40))), 2147483647) + 3 end, 2147483647)), 0)
      from mtusl where fd = :fd into :n, :h;
  else if (src = 2) then
    select count(*), coalesce(sum(mod(mod(kp * 1000003 + usl * 7919 + (fd - date '2000-01-01') * 104729,
        2147483647) * (mod(coalesce(kd, -7), 2147483647) + 11), 2147483647)), 0)
      from lsusl where fd = :fd into :n, :h;
  else if (src = 3) then
    select count(*), coalesce(sum(mod(mod(mod(mod((fd - date '2000-01-01') * 1000003 + kodr * 7919 + usl,
        2147483647) * 65599 + kosg * 31 + kvd, 2147483647) * 40503 + kodst * 257 + kodmat, 2147483647)
        * mod((case when summa is null then 1 when summa > -1e12 and summa < 1e12
            then mod(cast(summa * 1000000 as bigint), 2147483647) + 3
            else mod(hash(cast(summa as varchar(40))), 2147483647) + 3 end) * 1000003
          + case when vol is null then 1 when vol > -1e12 and vol < 1e12
            then mod(cast(vol * 1000000 as bigint), 2147483647) + 3
            else mod(hash(cast(vol as varchar(40))), 2147483647) + 3 end, 2147483647), 2147483647)), 0)
      from zatr1c where fd = :fd into :n, :h;
  else if (src = 4) then
    select count(*), coalesce(sum(mod(mod(usl * 1000003 + 12345, 2147483647)
        * (mod(coalesce(kodz, -7), 2147483647) + 11), 2147483647)), 0)
      from sprusl into :n, :h;
  else
    select count(*), coalesce(sum(mod(mod(kodusl * 1000003 + 54321, 2147483647)
        * (mod(coalesce(kodzp, -7), 2147483647) + 11), 2147483647)), 0)
      from spruslc into :n, :h;
  suspend;
end^

-- Notes that the commit is to read a source's month again (called once per source and month).
create procedure kov_digest_note (src smallint, fd date)
as
begin
  insert into inpdig_tx (src, fd, n, h, bulk) values (:src, :fd, 0, 0, 1);
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

-- Each input table's trigger notes its writes in inpdig_tx: in bulk (context KOV_BULK, as the change log
-- reads it) the month once, otherwise each row's digest, removed and added.
create trigger mtusl_digest for mtusl active after insert or update or delete position 20
as
  declare function digest (kp integer, fd date, usl integer, v double precision) returns bigint
  as
  begin
    return mod(mod(kp * 1000003 + usl * 7919 + (fd - date '2000-01-01') * 104729, 2147483647)
      * case when v is null then 1 when v > -1e12 and v < 1e12 then mod(cast(v * 1000000 as bigint), 2147483647) + 3
          else mod(hash(cast(v as varchar(40))), 2147483647) + 3 end, 2147483647);
  end
begin
  if (updating and old.kp = new.kp and old.fd = new.fd and old.usl = new.usl
      and old.hoursd is not distinct from new.hoursd) then exit;
  if (rdb$get_context('USER_TRANSACTION', 'KOV_BULK') is not null) then
  begin
    if (not inserting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 1 and fd = old.fd)) then
      execute procedure kov_digest_note(1, old.fd);
    if (not deleting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 1 and fd = new.fd)) then
      execute procedure kov_digest_note(1, new.fd);
    exit;
  end
  else
  begin
    if (not inserting) then
      insert into inpdig_tx (src, fd, n, h, bulk)
        values (1, old.fd, -1, -digest(old.kp, old.fd, old.usl, old.hoursd), 0);
    if (not deleting) then
      insert into inpdig_tx (src, fd, n, h, bulk)
        values (1, new.fd, 1, digest(new.kp, new.fd, new.usl, new.hoursd), 0);
  end
  if (rdb$get_context('USER_TRANSACTION', 'KOV_DIGEST') is null) then
    rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger lsusl_digest for lsusl active after insert or update or delete position 20
as
  declare function digest (kp integer, fd date, usl integer, kd integer) returns bigint
  as
  begin
    return mod(mod(kp * 1000003 + usl * 7919 + (fd - date '2000-01-01') * 104729, 2147483647)
      * (mod(coalesce(kd, -7), 2147483647) + 11), 2147483647);
  end
begin
  if (updating and old.kp = new.kp and old.fd = new.fd and old.usl = new.usl
      and old.kd is not distinct from new.kd) then exit;
  if (rdb$get_context('USER_TRANSACTION', 'KOV_BULK') is not null) then
  begin
    if (not inserting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 2 and fd = old.fd)) then
      execute procedure kov_digest_note(2, old.fd);
    if (not deleting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 2 and fd = new.fd)) then
      execute procedure kov_digest_note(2, new.fd);
    exit;
  end
  else
  begin
    if (not inserting) then
      insert into inpdig_tx (src, fd, n, h, bulk)
        values (2, old.fd, -1, -digest(old.kp, old.fd, old.usl, old.kd), 0);
    if (not deleting) then
      insert into inpdig_tx (src, fd, n, h, bulk)
        values (2, new.fd, 1, digest(new.kp, new.fd, new.usl, new.kd), 0);
  end
  if (rdb$get_context('USER_TRANSACTION', 'KOV_DIGEST') is null) then
    rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

create trigger zatr1c_digest for zatr1c active after insert or update or delete position 20
as
  declare function digest (fd date, kodr integer, usl integer, kosg integer, kvd integer, kodst integer,
    kodmat integer, vol double precision, summa double precision) returns bigint
  as
  begin
    return mod(mod(mod(mod((fd - date '2000-01-01') * 1000003 + kodr * 7919 + usl, 2147483647) * 65599
        + kosg * 31 + kvd, 2147483647) * 40503 + kodst * 257 + kodmat, 2147483647)
      * mod((case when summa is null then 1 when summa > -1e12 and summa < 1e12
          then mod(cast(summa * 1000000 as bigint), 2147483647) + 3
          else mod(hash(cast(summa as varchar(40))), 2147483647) + 3 end) * 1000003
        + case when vol is null then 1 when vol > -1e12 and vol < 1e12
          then mod(cast(vol * 1000000 as bigint), 2147483647) + 3
          else mod(hash(cast(vol as varchar(40))), 2147483647) + 3 end, 2147483647), 2147483647);
  end
begin
  if (updating and old.fd = new.fd and old.kodr = new.kodr and old.usl = new.usl and old.kosg = new.kosg
      and old.kvd = new.kvd and old.kodst = new.kodst and old.kodmat = new.kodmat
      and old.vol is not distinct from new.vol and old.summa is not distinct from new.summa) then exit;
  if (rdb$get_context('USER_TRANSACTION', 'KOV_BULK') is not null) then
  begin
    if (not inserting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 3 and fd = old.fd)) then
      execute procedure kov_digest_note(3, old.fd);
    if (not deleting and not exists (select 1 from inpdig_tx where bulk = 1 and src = 3 and fd = new.fd)) then
      execute procedure kov_digest_note(3, new.fd);
    exit;
  end
  else
  begin
    if (not inserting) then
      insert into inpdig_tx (src, fd, n, h, bulk) values (3, old.fd, -1, -digest(old.fd, old.kodr, old.usl,
        old.kosg, old.kvd, old.kodst, old.kodmat, old.vol, old.summa), 0);
    if (not deleting) then
      insert into inpdig_tx (src, fd, n, h, bulk) values (3, new.fd, 1, digest(new.fd, new.kodr, new.usl,
        new.kosg, new.kvd, new.kodst, new.kodmat, new.vol, new.summa), 0);
  end
  if (rdb$get_context('USER_TRANSACTION', 'KOV_DIGEST') is null) then
    rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', 1);
end^

-- The mappings are small: any write notes the whole table, read again at the commit.
create trigger sprusl_digest for sprusl active after insert or update or delete position 20
as
begin
  if (updating and old.usl = new.usl and old.kodz is not distinct from new.kodz) then exit;
  if (not exists (select 1 from inpdig_tx where bulk = 1 and src = 4)) then
    execute procedure kov_digest_note(4, null);
end^

create trigger spruslc_digest for spruslc active after insert or update or delete position 20
as
begin
  if (updating and old.kodusl = new.kodusl and old.kodzp is not distinct from new.kodzp) then exit;
  if (not exists (select 1 from inpdig_tx where bulk = 1 and src = 5)) then
    execute procedure kov_digest_note(5, null);
end^

-- At commit, one row per source and month the transaction changed. A month noted in bulk changed by what
-- it holds now, as this transaction sees it, less its figures in this transaction's snapshot: exactly this
-- transaction's own changes, whatever others committed meanwhile. Any other month changed by the sum of
-- its noted rows. The notes go as they are summed, so that a commit tried again counts nothing twice.
-- Transactions that wrote no input pass at the cost of one look-up of a context variable.
create trigger inpdig_commit active on transaction commit position 0
as
  declare s smallint;
  declare m date;
  declare n bigint;
  declare h bigint;
  declare n0 bigint;
  declare h0 bigint;
begin
  if (rdb$get_context('USER_TRANSACTION', 'KOV_DIGEST') is null) then exit;
  for select src, fd from inpdig_tx where bulk = 1 into :s, :m do
  begin
    select n, h from kov_month_digest(:s, :m) into :n, :h;
    select coalesce(sum(n), 0), coalesce(sum(h), 0) from inpdig where src = :s and fd is not distinct from :m
      into :n0, :h0;
    if (n <> n0 or h <> h0) then
      insert into inpdig (src, fd, n, h) values (:s, :m, :n - :n0, :h - :h0);
  end
  for select src, fd, sum(n), sum(h) from inpdig_tx where bulk = 0 group by src, fd
      having sum(n) <> 0 or sum(h) <> 0 into :s, :m, :n, :h do
    if (not exists (select 1 from inpdig_tx where bulk = 1 and src = :s and fd is not distinct from :m)) then
      insert into inpdig (src, fd, n, h) values (:s, :m, :n, :h);
  delete from inpdig_tx;
  rdb$set_context('USER_TRANSACTION', 'KOV_DIGEST', null);
end^

-- The fingerprint of what a calculation over fd1..fd2 reads, from the kept figures: per source the count
-- and the digest sum, "n/h;n/h;n/h;n/h;n/h" as before; and how many of the rows read a compaction would
-- remove.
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

grant insert on inpdig_tx to procedure kov_digest_note;
grant select, insert on inpdig_tx to trigger mtusl_digest;
grant select, insert on inpdig_tx to trigger lsusl_digest;
grant select, insert on inpdig_tx to trigger zatr1c_digest;
grant select on inpdig_tx to trigger sprusl_digest;
grant select on inpdig_tx to trigger spruslc_digest;
grant execute on procedure kov_digest_note to trigger mtusl_digest;
grant execute on procedure kov_digest_note to trigger lsusl_digest;
grant execute on procedure kov_digest_note to trigger zatr1c_digest;
grant execute on procedure kov_digest_note to trigger sprusl_digest;
grant execute on procedure kov_digest_note to trigger spruslc_digest;
grant select, delete on inpdig_tx to trigger inpdig_commit;
grant select, insert on inpdig to trigger inpdig_commit;
grant execute on procedure kov_month_digest to trigger inpdig_commit;
grant select on mtusl to procedure kov_month_digest;
grant select on lsusl to procedure kov_month_digest;
grant select on zatr1c to procedure kov_month_digest;
grant select on sprusl to procedure kov_month_digest;
grant select on spruslc to procedure kov_month_digest;
grant select on inpdig to procedure kov_input_digest;
grant select, insert, delete on inpdig to procedure kov_input_digest_compact;
grant execute on procedure kov_input_digest to ADM_KOV, USR_KOV;
grant execute on procedure kov_input_digest_compact to ADM_KOV, USR_KOV;
commit;

-- The figures of the data as it stands when this database is upgraded (as differences from the rows
-- already there, so that an upgrade resumed after this part's failure counts nothing twice).
set term ^ ;
execute block
as
  declare s smallint;
  declare m date;
  declare n bigint;
  declare h bigint;
  declare n0 bigint;
  declare h0 bigint;
begin
  for select 1, fd from mtusl group by fd
      union all select 2, fd from lsusl group by fd
      union all select 3, fd from zatr1c group by fd
      union all select 4, null from rdb$database
      union all select 5, null from rdb$database
      into :s, :m do
  begin
    select n, h from kov_month_digest(:s, :m) into :n, :h;
    select coalesce(sum(n), 0), coalesce(sum(h), 0) from inpdig where src = :s and fd is not distinct from :m
      into :n0, :h0;
    if (n <> n0 or h <> h0) then
      insert into inpdig (src, fd, n, h) values (:s, :m, :n - :n0, :h - :h0);
  end
end^

-- Fingerprints stored by earlier runs were read from every row with string hashes (kov_inputs as it
-- was): one that still matches the inputs is rewritten as the figures give it, so that its calculation
-- stays unmarked; one that no longer matches keeps its old text, which no fingerprint of the figures
-- equals, so that its calculation stays marked. Each period is read once.
execute block
as
  declare fd1 date;
  declare fd2 date;
  declare was varchar(200);
  declare now varchar(200);
begin
  for select distinct fd1, fd2 from rsjrn where inhash is not null into :fd1, :fd2 do
  begin
    select fp from kov_inputs(:fd1, :fd2) into :was;
    select fp from kov_input_digest(:fd1, :fd2) into :now;
    update rsjrn set inhash = :now where fd1 = :fd1 and fd2 = :fd2 and inhash = :was;
  end
end^
set term ; ^

-- The journal lists the totals its runs store with each calculation (before, it summed every
-- calculation's result rows each time it was opened): those of the calculations run so far.
update rsjrn rs set
  hours = (select sum(u.h) from (select hours as h from rschu where npp = rs.npp and usl between 1 and 99
    union all select hours from rskpur where npp = rs.npp and usl between 1 and 99) u),
  summa = (select sum(u.s) from (select summa as s from rszatrz where npp = rs.npp and usl between 1 and 99
    union all select summa from rszatrr where npp = rs.npp and usl between 1 and 99) u);
commit;

-- kov_inputs reads the same figures from every input row of the period, as a check of the kept ones.
set term ^ ;
alter procedure kov_inputs (fd1 date, fd2 date)
returns (fp varchar(200))
as
  declare s smallint;
  declare m date;
  declare n bigint;
  declare h bigint;
  declare dn bigint;
  declare dh bigint;
begin
  fp = '';
  s = 1;
  while (s <= 5) do
  begin
    n = 0;
    h = 0;
    if (s = 1) then
      for select distinct fd from mtusl where fd between :fd1 and :fd2 into :m do
      begin
        select n, h from kov_month_digest(1, :m) into :dn, :dh;
        n = n + dn;
        h = h + dh;
      end
    else if (s = 2) then
      for select distinct fd from lsusl where fd between :fd1 and :fd2 into :m do
      begin
        select n, h from kov_month_digest(2, :m) into :dn, :dh;
        n = n + dn;
        h = h + dh;
      end
    else if (s = 3) then
      for select distinct fd from zatr1c where fd between :fd1 and :fd2 into :m do
      begin
        select n, h from kov_month_digest(3, :m) into :dn, :dh;
        n = n + dn;
        h = h + dh;
      end
    else
      select n, h from kov_month_digest(:s, null) into :n, :h;
    fp = fp || trim(case when s > 1 then ';' else '' end) || n || '/' || h;
    s = s + 1;
  end
  suspend;
end^
set term ; ^
grant execute on procedure kov_month_digest to procedure kov_inputs;
